// QKNormalShareReportProtocol: the reports a channel's share class may send about the
// players its shares brought in. The SDK core never calls them; a channel class that
// has such reports implements this next to QKNormalShareBase.
#pragma once

namespace QKSDK::Base::Share {

class QKNormalShareReportProtocol {
public:
    virtual ~QKNormalShareReportProtocol() = default;

    virtual void ReportShareLaunch() = 0;
    virtual void ReportShareCommonEventId() = 0;
    virtual void ReportSharePayNum() = 0;
    virtual void ReportShareVideoAdvNum() = 0;
};

} // namespace QKSDK::Base::Share
