#include "statistics/daily_statistics.h"

// Placeholder until the feature is built: the menu choice comes straight back.
void ShowDailyStatistics() {}
