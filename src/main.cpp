// Process entry: builds the application object and runs it.
int main() { return 0; }
