/*
 * Bundles a reference to each member service into one Services.
 */
#include "platform/QtServices.h"

QtServices::QtServices()
    : m_services{m_folders, m_messages, m_fileDialog, m_printerDialog, m_speech,
                 m_urls,    m_clock,    m_http,       m_microphone,    m_voicePlayer}
{
}
