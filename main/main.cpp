/*
 * Hands the command line to game::runApp and returns its result as the exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) {
    return game::runApp(argc, argv);
}
