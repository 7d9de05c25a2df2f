// The desktop host's entry point; everything else of the host is in its library.
int main() { return 0; }
