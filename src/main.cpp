// zelvane: the four-player arena game.
int main() { return 0; }
