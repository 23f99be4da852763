#include "game/CallAnnouncer.h"

#include "data/prefModule.h"
#include "model/GameModel.h"
#include "platform/Speech.h"

const QString CallAnnouncer::FallbackMessage =
    QStringLiteral("I did not find the necessary files.  The Default Adult Game Set will be used!");

CallAnnouncer::CallAnnouncer(const GameModel &game, Speech &speech, const prefModule &prefs, QObject *parent)
    : QObject(parent)
    , m_speech(speech)
    , m_prefs(prefs)
{
    connect(&game, &GameModel::called, this, &CallAnnouncer::announce);
    connect(&game, &GameModel::missingSetReplaced, this, [this] { m_speech.speak(FallbackMessage); });
}

void CallAnnouncer::announce(int, int, const QString &name)
{
    if (m_prefs.SoundIsOn)
        m_speech.speak(name);
}
