#include "model/libraryuse.h"

#include "foundation/casestore.h"
#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "platform/cp1252_qt.h"

#include <QStringList>

#include <algorithm>

namespace Library {

std::vector<ElementUse> ElementsUsing(const std::filesystem::path& project, const std::vector<int>& attributes,
                                      const std::function<bool(int)>& uses) {
  std::vector<ElementUse> found;
  const TORVE1::ListFile<TORVE1::CaseEntry> cases = TORVE1::ReadCasesLib(project.string());
  for (const TORVE1::CaseEntry& entry : cases.entries) {
    const std::filesystem::path folder = project / entry.name;
    if (!TORVE1::FileExists(folder / "SURFACE.INP")) continue;
    TORVE1::ElementTable table;
    int count = 0;
    TORVE1::ReadSurfaceInp(table, count, folder);
    for (int i = 1; i <= count && i <= TORVE1::kMaxElements; ++i) {
      const auto& name = table.names[static_cast<std::size_t>(i)];
      if (TORVE1::Trim(name).empty()) continue;
      const auto& a = table.attributes[static_cast<std::size_t>(i)];
      for (int k : attributes) {
        if (k == TORVE1::SurfaceAttr::HoleCurtainType && TORVE1::Trim(a[TORVE1::SurfaceAttr::HoleWindowType]).empty())
          continue;
        const std::optional<int> value = Shade::WholeValue(TORVE1::Trim(a[static_cast<std::size_t>(k)]));
        if (TORVE1::Trim(a[static_cast<std::size_t>(k)]).empty() || !value || !uses(*value)) continue;
        found.push_back({entry.name, TORVE1::Trim(name), k, *value});
      }
    }
  }
  return found;
}

QString DescribeCases(const std::vector<ElementUse>& uses) {
  std::vector<std::string> order;
  std::vector<QStringList> elements;
  for (const ElementUse& use : uses) {
    auto it = std::find(order.begin(), order.end(), use.caseName);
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
