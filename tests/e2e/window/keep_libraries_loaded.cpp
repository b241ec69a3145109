// In the sanitizer build: a dlclose that leaves every library loaded. SDL
// unloads its video drivers' libraries when it quits, and memory they keep
// to the end would then be reported from an "unknown module", which no
// suppression can name; kept loaded, their frames resolve and the
// suppressions by library name apply, so leak checking stays on. Linked into
// the window's tests, and preloaded into the program they start.
extern "C" int dlclose(void*) { return 0; }
