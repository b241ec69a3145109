// quillfin-report: the engine and the chart from the command line.
int main() { return 0; }
