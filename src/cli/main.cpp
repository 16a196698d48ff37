// Placeholder entry point; the command-line tool is being built.
int main() { return 0; }
