#pragma once

// Whether the program has been asked to end (a logout, a closed terminal, Ctrl+C). Long work on
// any thread (decoding a picture) asks now and then and gives up when it has, so that the normal
// ending is reached within a second whatever it was busy with. The program installs the question
// at start-up; until then nobody has asked.
namespace Interruption {

// The function must be safe to call from any thread at any time.
void setCheck(bool (*check)());
bool requested();

}
