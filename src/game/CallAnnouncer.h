#pragma once

#include <QObject>

class GameModel;
class Speech;
class prefModule;

// What the Game Window says aloud: each call's name while sound is on, and the message that
// the set in play was missing, whatever the sound setting. It hears the game, not a window.
class CallAnnouncer : public QObject
{
    Q_OBJECT
public:
    static const QString FallbackMessage;

    CallAnnouncer(const GameModel &game, Speech &speech, const prefModule &prefs, QObject *parent = nullptr);

private:
    void announce(int cell, int tile, const QString &name);

    Speech &m_speech;
    const prefModule &m_prefs;
};
