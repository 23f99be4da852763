#pragma once

#include "platform/QtClock.h"
#include "platform/QtFileDialog.h"
#include "platform/QtFolders.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinterDialog.h"
#include "platform/QtSpeech.h"
#include "platform/QtUrlOpener.h"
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
    Services m_services;
};
