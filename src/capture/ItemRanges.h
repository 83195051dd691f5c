#pragma once

#include <QList>
#include <QString>

// Item numbers as a short Persian list: runs of three or more become
// "5 تا 9", the list is cut after `limit` pieces with "…".
namespace ItemRanges
{
QString text(QList<int> items, int limit = 12);
}
