/*
 * Turns each call of the game into sound: the game's called signal reaches announce, which plays
 * the tile's recording when one exists and otherwise speaks the name, both only while the sound
 * setting is on. The missing-set message bypasses that setting. The longer constructor adds
 * recordings and reads a set's recordings ahead each time the game changes set.
 */
#include "game/CallAnnouncer.h"

#include "data/prefModule.h"
#include "game/RecordedNames.h"
#include "model/GameModel.h"
#include "platform/Speech.h"
#include "platform/VoicePlayer.h"

const QString CallAnnouncer::FallbackMessage =
    QStringLiteral("I did not find the necessary files.  The Default Adult Game Set will be used!");

CallAnnouncer::CallAnnouncer(const GameModel &game, Speech &speech, const prefModule &prefs, QObject *parent)
    : QObject(parent)
    , m_game(game)
    , m_speech(speech)
    , m_prefs(prefs)
{
    connect(&game, &GameModel::called, this, &CallAnnouncer::announce);
    connect(&game, &GameModel::missingSetReplaced, this, [this] { m_speech.speak(FallbackMessage); });
}

CallAnnouncer::CallAnnouncer(const GameModel &game, Speech &speech, VoicePlayer &voices, const QString &gameSetsFolder,
                             const prefModule &prefs, QObject *parent)
    : CallAnnouncer(game, speech, prefs, parent)
{
    m_voices = &voices;
    m_recorded = std::make_unique<RecordedNames>(gameSetsFolder, voices);
    // Read before the first call, so that a call is heard as promptly as speech.
    connect(&game, &GameModel::setChanged, this, [this](const QString &setName) { m_recorded->prepare(setName); });
    // A set already in play when the announcer is made sends no setChanged, so it is read here.
    if (!game.setName().isEmpty())
        m_recorded->prepare(game.setName());
}

CallAnnouncer::~CallAnnouncer() = default;

bool CallAnnouncer::isBusy() const
{
    // Built without recordings, m_voices stays null and only speech counts.
    return m_speech.isSpeaking() || (m_voices && m_voices->isPlaying());
}

void CallAnnouncer::announce(int, int tile, const QString &name)
{
    if (!m_prefs.SoundIsOn)
        return;
    if (m_recorded && m_recorded->play(m_game.setName(), tile))
        return;
    m_speech.speak(name);
}
