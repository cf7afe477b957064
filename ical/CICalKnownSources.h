#pragma once
// The items of a store that stay as an import stored them, found by the fingerprint of the
// text each was read from (ICalFingerprint): an import that meets that text again keeps
// the item as it is without reading the text. Loaded once before the reading threads
// start; then only read, from any thread.
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <cstdint>
#include <vector>

struct sqlite3;

class CICalKnownSources {
public:
    // False when the store fails.
    bool Load(sqlite3* pDb);
    void Clear();

    // The OID of an item stored from the text of this fingerprint; 0 when there is none.
    int32_t Find(uint64_t nFingerprint) const;
    // Adds what reading the text of the item at nOid dropped to *pDropped.
    void AddDropped(int32_t nOid, QMap<QString, int>* pDropped) const;

    // What reading a text dropped, as the store keeps it beside the item; empty for nothing.
    static QByteArray Pack(const QMap<QString, int>& dropped);

private:
    struct Known {
        uint64_t nFingerprint;
        int32_t nOid;
    };
    std::vector<Known> m_known;            // by fingerprint, then OID
    QHash<int32_t, QByteArray> m_dropped;  // by OID, where anything was dropped
};
