#include "Verbs.h"

int main(int argc, char** argv) {
    return Kavro::RunPlaytest(argc, argv);
}
