#pragma once

#include <QString>
#include <QVariant>

// A failed open-API request as its failure callback sees it. For a server
// error the code is the answer's "status" and description the whole parsed
// answer; for a network failure description is empty.
struct VKAPIError {
    QString domain;
    qint64 code = 0;
    QVariant description;
};
