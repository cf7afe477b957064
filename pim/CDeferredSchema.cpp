#include "pim/CDeferredSchema.h"

#include "pim/CSqlStatement.h"

namespace {

bool Exec(sqlite3* pDb, const QByteArray& sql)
{
    return sqlite3_exec(pDb, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

bool CDeferredSchema::Drop(sqlite3* pDb, const char* pszTable, const QList<QByteArray>& names)
{
    CSqlStatement st(pDb, "SELECT type, name, sql FROM sqlite_master WHERE type IN ('index','trigger') AND tbl_name=?1"
                          " AND sql IS NOT NULL");
    st.Bind(1, QString::fromUtf8(pszTable));
    struct Object {
        QByteArray type, name, sql;
    };
    QList<Object> objects;
    int rc = SQLITE_ROW;
    while ((rc = st.Step()) == SQLITE_ROW) {
        const QByteArray name = st.Text(1).toUtf8();
        if (names.contains(name))
            objects.append({st.Text(0).toUtf8().toUpper(), name, st.Text(2).toUtf8()});
    }
    if (rc != SQLITE_DONE)
        return false;
    for (const Object& o : objects) {
        if (!Exec(pDb, "DROP " + o.type + " \"" + o.name + '"'))
            return false;
        m_dropped.append({o.name, o.sql});
    }
    return true;
}

bool CDeferredSchema::RestoreAll(sqlite3* pDb)
{
    while (!m_dropped.isEmpty()) {
        if (!Exec(pDb, m_dropped.front().second))
            return false;
        m_dropped.removeFirst();
    }
    return true;
}
