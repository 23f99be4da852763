#pragma once

#include <QObject>

#include <memory>

class GameModel;
class RecordedNames;
class Speech;
class VoicePlayer;
class prefModule;

// What the Game Window says aloud: each call's name while sound is on, and the message that
// the set in play was missing, whatever the sound setting. It hears the game, not a window.
// Given the recorded names, a call whose tile the host recorded plays that recording instead
// of speaking; the message is always spoken.
class CallAnnouncer : public QObject
{
    Q_OBJECT
public:
    static const QString FallbackMessage;

    CallAnnouncer(const GameModel &game, Speech &speech, const prefModule &prefs, QObject *parent = nullptr);
    // The recordings are those kept beside the sets in the folder given, read ahead whenever a set
    // comes into play.
    CallAnnouncer(const GameModel &game, Speech &speech, VoicePlayer &voices, const QString &gameSetsFolder,
                  const prefModule &prefs, QObject *parent = nullptr);
    ~CallAnnouncer() override;

    // Whether the name of a call is still being said or played.
    bool isBusy() const;

private:
    void announce(int cell, int tile, const QString &name);

    const GameModel &m_game;
    Speech &m_speech;
    const prefModule &m_prefs;
    VoicePlayer *m_voices = nullptr;
    std::unique_ptr<RecordedNames> m_recorded;
};
