#pragma once
// "キャストランク集計": the casts who attended in a range with their result level, attendance,
// sales share, sales per nomination, nominations, sets, and nomination and accompaniment
// sales, as TGeppouDataModule::CalcJoshiRank ranks them (level ascending, then the higher
// A-nomination average, equal averages by code). The A4 page and the CSV file share the 17
// columns; each writes its own number formats.

#include "model/JoshiRank.h"

#include <QStringList>

class TCsvWriter;

// The 17 column titles.
QStringList JoshiRankTitles();
// One cast's 17 values as the page prints them ("%.0n", "%.1f", "%.1f%" …).
QStringList JoshiRankPrintTexts(const TJoshiRank& rank);
// The title line and one line per cast; no period.
void WriteJoshiRankCsv(TCsvWriter& csv, const TJoshiRankList& list);
// The page's note, printed only when the sales leave the B-nominated tables out.
QString JoshiRankNote();
