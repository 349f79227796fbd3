// Links nothing by itself: the layer beside it is linked whole, so every symbol it uses must
// come from the layers below it or the fake platform.
int main() { return 0; }
