/*
 * Hands out its members as one Services by reference, so this object must outlive every user of
 * services().
 */
#pragma once

#include "platform/QtClock.h"
#include "platform/QtFileDialog.h"
#include "platform/QtFolders.h"
#include "platform/QtHttpClient.h"
#include "platform/QtMessages.h"
#include "platform/QtMicrophone.h"
#include "platform/QtPrinterDialog.h"
#include "platform/QtSpeech.h"
#include "platform/QtTimers.h"
#include "platform/QtUrlOpener.h"
#include "platform/QtVoicePlayer.h"
#include "platform/Services.h"

// Owns the real implementations of every service.
class QtServices
{
public:
    QtServices();
    Services &services() { return m_services; }
    // See QtSpeech::stop.
    bool stopSpeech(std::chrono::milliseconds patience) { return m_speech.stop(patience); }

private:
    QtFolders m_folders;
    QtMessages m_messages;
    QtFileDialog m_fileDialog;
    QtPrinterDialog m_printerDialog;
    QtSpeech m_speech;
    QtUrlOpener m_urls;
    QtClock m_clock;
    // Declared before m_http, which is built from it; it is therefore constructed first and
    // destroyed last.
    QtTimers m_timers;
    QtHttpClient m_http{m_timers};
    QtMicrophone m_microphone;
    QtVoicePlayer m_voicePlayer;
    // Declared last, so every member it refers to exists before it is initialised.
    Services m_services;
};
