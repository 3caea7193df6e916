#pragma once
// The sales-order print "Relatório - Impressão de Pedido": the company's header, the order's dates
// and numbers, the customer and buyer contact, one line per item (with its grid cells and remark
// lines when it has them), the totals, seller, carrier, freight, payment condition and remark.
// Printing previews it; mailing saves it as <folder><order id>.pdf and sends it to the customer
// with the sales parameters' mail settings.
#include "platform/db/dataset.h"
#include "platform/report/documento.h"
#include "platform/report/relatorio.h"

#include <memory>

class QWidget;

namespace relatorios {

// The order datasets of the commercial report module, on the shared connection.
class TDMRelatorioComercial {
public:
    TDMRelatorioComercial();
    ~TDMRelatorioComercial();
    std::unique_ptr<zel::db::DataSet> cdsEmpresa;     // SELECT * FROM V_EMPRESA
    std::unique_ptr<zel::db::DataSet> cdsVenda;       // one order (parameter VND_ID)
    std::unique_ptr<zel::db::DataSet> cdsVendaItem;   // its items (parameter VNI_VND_ID), GRADE calculated
};
TDMRelatorioComercial& DMRelatorioComercial();
void DestruirDMRelatorioComercial();

class TfrmRelatorioImpressaoVenda {
public:
    TfrmRelatorioImpressaoVenda();
    ~TfrmRelatorioImpressaoVenda();

    // Imprimir: preview of order Codigo. Otherwise mail it: the customer's e-mail and the PDF
    // folder are required (warnings, nothing generated), then the PDF is written and sent and
    // "Email enviado com sucesso!" shown. Failures of the database, the file or the mail reach the
    // caller as exceptions.
    void Executar(int Codigo, bool Imprimir, QWidget* pai = nullptr);

    // The layout over the data module's current order (datasets open).
    zel::report::Relatorio Relatorio;
    zel::report::Documento Documento();
    // The print of order Codigo, without preview (the order list's own print and mail use it).
    zel::report::Documento Documento(int Codigo);

private:
    void Montar();
    void AbrirVenda(int Codigo);
    void AbrirItens(int Codigo);
    void RelatorioBeforePrint();
};

} // namespace relatorios
