#pragma once
// 64-bit fingerprints of the texts an import reads, the same on every machine and in
// every run: they tell a text read before from another, and are no guard against a text
// made to collide with one.
#include <QByteArrayView>
#include <cstdint>

// The fingerprint of text, carried on from nSeed; never 0.
uint64_t ICalFingerprint(uint64_t nSeed, QByteArrayView text);

// What decides, besides a component's text and the file's time zones, what reading it
// gives: this program's way of reading, the local zone and its rules, and whether events
// may become special days.
uint64_t ICalReadingSeed(bool bKeepSpecialDays, bool bPlainSpecialDays);
