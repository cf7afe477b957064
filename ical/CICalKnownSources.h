#pragma once
// The items of a store that stay as an import stored them, found by the fingerprint of the
// text each was read from (ICalFingerprint): an import that meets that text again keeps
// the item as it is without reading the text. Loaded once before the reading threads
// start; then only read, from any thread. It holds 16 bytes an item, and each set of
// what was dropped once.
#include <QByteArray>
#include <QList>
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

    // The OID of an item stored from the text of this fingerprint (0 when there is none),
    // and in *pnDropped what reading that text dropped, for AddDropped.
    int32_t Find(uint64_t nFingerprint, int32_t* pnDropped) const;
    // Adds what reading a known text dropped (from Find) to *pDropped.
    void AddDropped(int32_t nDropped, QMap<QString, int>* pDropped) const;

    // What reading a text dropped, as the store keeps it beside the item; empty for nothing.
    static QByteArray Pack(const QMap<QString, int>& dropped);
    static QMap<QString, int> Unpack(const QByteArray& bytes);

private:
    struct Known {
        uint64_t nFingerprint;
        int32_t nOid;
        int32_t nDropped;  // in m_droppedSets; -1: nothing was dropped
    };
    std::vector<Known> m_known;          // by fingerprint, then OID
    QList<QMap<QString, int>> m_droppedSets;  // each set of what was dropped, once
};
