#pragma once
// The two slip prints on the report engine: `LayoutBoleto` (one page per slip: the optional
// delivery receipt, the payer's receipt and the compensation slip with its bar code) and
// `BoletoCarne` (booklet slips, a stub on the left and the slip on the right, several to a page).
//
// The layouts take each slip as finished texts (`BoletoImpresso`), so they know nothing of banks:
// the printer fills them from the slip model and the bank layout (impressao_boleto.h).
#include "platform/report/relatorio.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace boleto_impressao {

// One slip as printed; every text is already formatted.
struct BoletoImpresso {
    QImage Logo;                    // bank logo (may be null)
    QString CaixaBanco;             // "237-2"
    QString LinhaDigitavel;
    QString CodigoBarras;           // 44 digits
    QString LocalPagamento;
    QString Vencimento;             // dd/mm/yyyy, empty when not set
    QString LinhaCedente;           // name - CNPJ: ...
    QString EnderecoCedente;        // fields separated by single blanks
    QString CodigoCedente;          // agency / beneficiary code
    QString DataDocumento;
    QString NumeroDocumento;
    QString EspecieDoc;
    QString Aceite;                 // "S" / "N"
    QString DataProcessamento;
    QString NossoNumero;
    QString UsoBanco;
    QString Carteira;
    QString EspecieMoeda;           // EspecieMod or "R$"
    QString Valor;                  // empty when the amount is 0
    QString ValorSempre;            // the amount always written (booklet, delivery receipt)
    QStringList Mensagens;
    QString NomeSacado;
    QString EnderecoSacado;         // receipt and compensation slip form
    QString CNPJCPFSacado;
    QString Avalista;               // name - kind document, empty without guarantor
    QString EnderecoAvalista;
    QStringList Orientacoes;        // the bank's orientation lines
    // booklet
    QString Parcela;                // "001 / 012"
    QString EnderecoSacadoCarne1;   // street number complement district
    QString EnderecoSacadoCarne2;   // CEP city state
    QString CedenteCarne;           // "Beneficiário: " name - address kind document
    QString EnderecoCedenteLinha;   // the beneficiary address on one line
    QString DataProcessamentoCarne; // today
};

// The page layout of one slip per page; `Entrega` adds the delivery receipt above the others.
std::unique_ptr<zel::report::Relatorio> MontarLayoutBoleto(const QList<BoletoImpresso>& Boletos, bool Entrega,
                                                           const QString& SoftwareHouse, const QString& Titulo);
// The booklet layout.
std::unique_ptr<zel::report::Relatorio> MontarBoletoCarne(const QList<BoletoImpresso>& Boletos,
                                                          const QString& Titulo);

} // namespace boleto_impressao
