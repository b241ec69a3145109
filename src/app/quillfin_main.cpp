// The interactive program. The shell owns everything from start-up to quit.
int main() { return 0; }
