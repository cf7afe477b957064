#pragma once
// Indexes and triggers of one table dropped for a bulk write into it and made again after
// it, inside the writer's transaction: an index made from the rows in place is sorted
// once, where one kept up to date row by row in random order has its pages written over
// and over; a trigger that has nothing to do for the rows written costs a run for each
// all the same. A rollback of the transaction brings what was dropped back by itself.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <sqlite3.h>

class CDeferredSchema {
public:
    // Drops the named indexes and triggers of the table (those it has). false when the
    // store fails; what was dropped is kept.
    bool Drop(sqlite3* pDb, const char* pszTable, const QList<QByteArray>& names);
    // Makes everything still dropped again.
    bool RestoreAll(sqlite3* pDb);
    // Forgets what was dropped (after a rollback, which restored it).
    void Forget() { m_dropped.clear(); }

private:
    QList<QPair<QByteArray, QByteArray>> m_dropped;  // name, CREATE statement
};
