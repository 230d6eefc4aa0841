// zembrix-cli probe FILE: the open result and track description of a movie as
// one JSON object. Exit 0 when the engine opened it ("+1000"), else 1.
#include "engine/probe_report.h"
#include "platform/alerts.h"
#include "tools/cli_command.h"

#include <memory>

namespace {

// The engine's only alert while opening (a pixel format it does not convert
// itself) becomes a warning line: the movie still opens.
class WarningLineAlerts : public AlertPresenter {
public:
    int present(const AlertRequest& request) override {
        printError(QStringLiteral("warning: NOPXFMT: %1 (%2)").arg(request.title, request.text));
        return 0;
    }
};

int runProbe(const QStringList& args) {
    if (args.size() != 1) {
        printError(QStringLiteral("usage: zembrix-cli probe FILE"));
        return kCliUsage;
    }
    Alerts::install(std::make_shared<WarningLineAlerts>());
    const QJsonObject report = probeReport(args.front());
    printJsonLine(report);
    return report.value(QStringLiteral("result")).toString() == QLatin1String("+1000") ? kCliSuccess : kCliFailure;
}

const CliCommandRegistration registration({QStringLiteral("probe"), QStringLiteral("probe FILE"), runProbe});

}  // namespace
