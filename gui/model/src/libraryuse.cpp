/*
 * Finds the elements in a project's cases whose attributes hold a value the caller asks about, and
 * words the result for a message. ElementsUsing goes through the case list, reads each SURFACE.INP
 * and collects both the uses and the read problems. DescribeUses prints the uses through
 * DescribeCases and adds the problems, so that an unreadable case is not mistaken for one without
 * uses.
 */
#include "model/libraryuse.h"

#include "foundation/casestore.h"
#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "platform/cp1252_qt.h"

#include <QStringList>

#include <algorithm>

namespace Library {

ElementUses ElementsUsing(const std::filesystem::path& project, const std::vector<int>& attributes,
                          const std::function<bool(int)>& uses) {
  ElementUses found;
  const TORVE1::ListFile<TORVE1::CaseEntry> cases = TORVE1::ReadCasesLib(project.string());
  found.unread = cases.problems;
  for (const auto& refused : cases.refused) found.unread.push_back(refused.message);
  for (const TORVE1::CaseEntry& entry : cases.entries) {
    const std::filesystem::path folder = project / entry.name;
    // A case without this file has no elements to examine and is not reported as unread.
    if (!TORVE1::FileExists(folder / "SURFACE.INP")) continue;
    TORVE1::ElementTable table;
    int count = 0;
    const TORVE1::FileReadResult read = TORVE1::ReadSurfaceInp(table, count, folder);
    found.unread.insert(found.unread.end(), read.problems.begin(), read.problems.end());
    // Elements are numbered from 1, and the second limit keeps a large count inside the table.
    for (int i = 1; i <= count && i <= TORVE1::kMaxElements; ++i) {
      const auto& name = table.names[static_cast<std::size_t>(i)];
      const bool named = !TORVE1::Trim(name).empty();
      const auto& a = table.attributes[static_cast<std::size_t>(i)];
      for (int k : attributes) {
        // Other attributes count only on a named element. A hole curtain counts without a name,
        // but only if the element has a hole window type.
        const bool holeCurtain = k == TORVE1::SurfaceAttr::HoleCurtainType;
        if (!named && !holeCurtain) continue;
        if (holeCurtain && TORVE1::Trim(a[TORVE1::SurfaceAttr::HoleWindowType]).empty()) continue;
        const std::optional<int> value = Shade::WholeValue(TORVE1::Trim(a[static_cast<std::size_t>(k)]));
        // Empty or non-whole text is no use; the order also ensures that uses gets an existing
        // value.
        if (TORVE1::Trim(a[static_cast<std::size_t>(k)]).empty() || !value || !uses(*value)) continue;
        found.uses.push_back({entry.name, TORVE1::Trim(name), k, *value});
      }
    }
  }
  return found;
}

QString DescribeUses(const ElementUses& found) {
  QString text = DescribeCases(found.uses);
  if (found.unread.empty()) return text;
  if (!text.isEmpty()) text += QLatin1Char('\r');
  text += Shade::LookupText(1164, "Not every case could be read, so a use cannot be ruled out:") + QLatin1Char('\r');
  for (const std::string& problem : found.unread) text += platform::fromCp1252(problem) + QLatin1Char('\r');
  return text;
}

QString DescribeCases(const std::vector<ElementUse>& uses) {
  std::vector<std::string> order;
  std::vector<QStringList> elements;
  for (const ElementUse& use : uses) {
    auto it = std::find(order.begin(), order.end(), use.caseName);
    // For a new case this is the old size, exactly where the push below puts it. Uses A/wall,
    // B/roof, A/wall give "A (wall), B (roof)".
    std::size_t index = static_cast<std::size_t>(it - order.begin());
    if (it == order.end()) {
      order.push_back(use.caseName);
      elements.emplace_back();
    }
    const QString element = platform::fromCp1252(use.element);
    if (!elements[index].contains(element)) elements[index] << element;
  }
  QStringList parts;
  for (std::size_t i = 0; i < order.size(); ++i)
    parts << platform::fromCp1252(order[i]) + QStringLiteral(" (") + elements[i].join(QStringLiteral(", ")) +
                 QLatin1Char(')');
  return parts.join(QStringLiteral(", "));
}

}  // namespace Library
