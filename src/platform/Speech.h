#pragma once

#include <QString>

class Speech
{
public:
    virtual ~Speech() = default;
    // Speaks after whatever is being spoken now; never interrupts it and never blocks.
    virtual void speak(const QString &text) = 0;
    // Whether something asked for is still to be said or being said.
    virtual bool isSpeaking() const = 0;
};
