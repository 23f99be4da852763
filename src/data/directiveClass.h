#pragma once

#include <QString>

// One "#key value" line of the preferences file.
struct directiveClass
{
    QString name;   // the key, in lower case
    QString text;   // everything after the first space
};
