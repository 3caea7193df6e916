#pragma once
// The slip printer on the report engine (the slip component's printer, TVorqBoletoFCFortes): the two slip layouts (layout_boleto.h) filled from the
// slip component and its bank layout, printed, previewed or exported to PDF or HTML; and the
// slip component's printing and mailing operations (TVorqBoleto::Imprimir, GerarPDF, GerarHTML,
// EnviarEmail), defined in vorq_boleto_fc.cpp.
//
// Printing on paper and the preview need widgets: the program installs them (SaidaImpressao);
// without it, printing raises a message, while the exports work anywhere.
#include "bank_slips/impressao/layout_boleto.h"
#include "bank_slips/vorq_boleto.h"
#include "platform/report/documento.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

namespace vorq {

class TVorqBoletoFCFortes : public TVorqBoletoFCClass {
public:
    TVorqBoletoFCFortes() = default;

    // Copies: values below 1 become 1.
    int NumCopias() const { return numCopias_; }
    void setNumCopias(int Valor) { numCopias_ = Valor < 1 ? 1 : Valor; }
    bool MostrarPreview = true;
    bool MostrarSetup = true;
    bool MostrarProgresso = true;
    QString PrinterName;     // printer to use when not empty
    QString SoftwareHouse;   // printed up the side of the slip page (the system leaves it empty)
    // When set, supplies the bank logo instead of the file lookup.
    std::function<void(QImage& PictureLogo, int NumeroBanco)> OnObterLogo;
    QString About() const { return QStringLiteral("VORQBoletoFCFortes ver: 0.0.32a"); }

    // The logo folder as read: trimmed, without a trailing "\" or "/"; the program's folder +
    // "Logos" when empty.
    QString DirLogoLido() const;
    // DirLogo + "/" + the bank number with three digits + ".bmp".
    QString ArquivoLogo() const;
    // The event when set, else the picture of ArquivoLogo when that file exists (left empty
    // otherwise).
    void CarregaLogo(QImage& PictureLogo, int NumeroBanco) const;
    // "Boleto - " + bank name + " Ag:" + branch-digit + " Conta:" + account-digit.
    QString TituloImpressao() const;

    // "Componente não está associado a VorqBoleto" without a slip component, "Lista de Boletos
    // está vazia" without titles; then the layout of LayOut printed (Filtro fiNenhum) or exported
    // to NomeArquivo.
    void Imprimir();
    // Export to NomeArquivo (a folder alone gets "boleto.pdf"); Filtro, preview, setup and
    // printer name are restored whatever happens.
    void GerarPDF();
    void GerarHTML();
    // The same, in two steps: the checks and the laid-out document (Filtro fiPDF when Pdf), then
    // its output. A document laid out without a printer to take it is refused at once.
    zel::report::Documento Preparar(bool Pdf) const;
    void Imprimir(const zel::report::Documento& Documento);
    void GerarPDF(const zel::report::Documento& Documento);

    // The slips of the linked component as the layouts print them (bank layout fields filled).
    QList<boleto_impressao::BoletoImpresso> MontarBoletos() const;
    // The laid-out document of the present layout.
    zel::report::Documento Renderizar() const;
    // The file the last export wrote.
    QString ArquivoGerado() const { return arquivoGerado_; }

    // Paper and preview output, installed by the program (widgets): the document, whether to
    // preview, whether to show the printer dialog, the printer name and the copies.
    using SaidaImpressao = std::function<void(const zel::report::Documento& Documento, bool Preview, bool Setup,
                                              const QString& Impressora, int Copias)>;
    static SaidaImpressao& Saida();

private:
    int numCopias_ = 1;
    QString arquivoGerado_;
};

} // namespace vorq
