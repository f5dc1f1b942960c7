// The smallest C++ program, linked the way geninst-cli is: what starting any
// of the product's programs costs before it does anything.
int main() {
    return 0;
}
