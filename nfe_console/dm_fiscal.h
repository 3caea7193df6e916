#pragma once
// TDMFiscal: the program's one set of fiscal components. The NF-e component with its DANFE
// printer and mail component, the slip component with its printer (the same instances the slip
// screens use) and the standard mail component. Every console works on these, so what a console
// applies to the NF-e configuration stays in force until the next console applies its own.
//
// The module shows no widgets itself: the status window and the console's log memo reach it
// through the hooks below, which the screens install.
#include "fiscal_toolkit/webservice/vorq_mail_smtp.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "nfe_services/vorq_nfe.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace vorq {
class TNotasFiscais;
class TVorqBoleto;
class TVorqBoletoFCFortes;
}

class TDMFiscal {
public:
    TDMFiscal();
    ~TDMFiscal();
    TDMFiscal(const TDMFiscal&) = delete;
    TDMFiscal& operator=(const TDMFiscal&) = delete;

    vorq::TVorqNFe VorqNFe;
    vorq::TVorqNFeDANFeRL VorqNFeDANFeRL;
    vorq::TVorqMailSmtp VorqMail;
    vorq::TVorqMailSmtp VorqMailPadrao;
    vorq::TVorqBoleto& VorqBoleto();
    vorq::TVorqBoletoFCFortes& VorqBoletoFCFortes();
    // The notes the plain loaders read ("Validar XML", "Validar Assinatura", the file viewer):
    // files taken as they are, never checked by their signature, so they are kept apart from the
    // component's own list, where a query, an event, a print or a mail takes a note.
    vorq::TNotasFiscais& NotasSemConferencia();

    // What the status window shows: its top label and the status text.
    struct TTextoStatus {
        QString titulo;
        QString texto;
    };
    // The window's texts for a status, or false for a status that leaves the window as it is.
    static bool TextoStatus(vorq::TStatusVorqNFe Status, TTextoStatus& Texto);
    static const QString& TituloSEFAZ();

    // The status window as the screens show it: Mostrar with the texts, or Ocultar (only when it
    // exists). Without an installed window nothing is shown.
    struct TJanelaStatus {
        std::function<void(const TTextoStatus&)> Mostrar;
        std::function<void()> Ocultar;
    };
    static TJanelaStatus& JanelaStatus();

    // Bound to the NF-e component's status-change event.
    void VorqNFeStatusChange();
    // Bound to the NF-e component's log event: the line goes to the attached log memo, if any.
    void VorqNFeGerarLog(const QString& ALogLine, bool& Tratado);

    // The log memo of the open console: Dono is the memo (lines are dropped once it is gone),
    // Acrescentar appends one line to it. SetMemoLog(nullptr, {}) detaches it.
    void SetMemoLog(QObject* Dono, std::function<void(const QString&)> Acrescentar);
    bool TemMemoLog() const { return !FMemoLog.isNull() && bool(FAcrescentarLog); }

private:
    std::unique_ptr<vorq::TNotasFiscais> FNotasSemConferencia;
    QPointer<QObject> FMemoLog;
    std::function<void(const QString&)> FAcrescentarLog;
};

// The module lives from its first use until DestruirDMFiscal (at program end).
TDMFiscal& DMFiscal();
bool DMFiscalCriado();
void DestruirDMFiscal();
