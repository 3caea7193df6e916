#pragma once
// The DANFE's calculated fields: the formatting routines, the note's calculation (documents,
// addresses, access key, money totals, contingency data, additional information, duplicates and
// volumes) and the item's calculation (tax code, rates and values, description).
//
// XML numbers are read with the full stop; values are shown with the decimal comma and the full
// stop as thousands separator. The process-wide locale is never touched: reading and showing use
// their own fixed rules, so nothing has to be switched and restored around a print.
#include "talvorenfe/danfe/danfe_dados.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace talvorenfe::danfe {

// A value the calculation has to read and cannot: it ends the print (the export reports it).
class ErroCalculoDanfe : public std::runtime_error {
public:
    explicit ErroCalculoDanfe(const QString& t) : std::runtime_error(t.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

// --- formatting routines ----------------------------------------------------------------------
// Empty text -> 0; an unreadable number ends the print: ErroCalculoDanfe with the conversion
// message naming `campo` (a made-up amount such as -0.01 would print as if it were the note's).
double DanfeValorCurrency(const QString& campo, const QString& texto);
QString DanfeFormataCEP(const QString& texto);
QString DanfeDigitosCpfCnpj(const QString& base);
QString DanfeFormataCpfCnpj(const QString& texto);
QString DanfeFormataFone(const QString& texto);
QString DanfeDigitoModulo11(const QString& digitos);
QString DanfeFormataData(const QString& texto);

// Strict readers of XML numbers (full stop, optional sign, blanks around); throw ErroCalculoDanfe.
double leNumero(const QString& texto);
qint64 leInteiro(const QString& texto);
// Currency: rounded to four places.
double leMoeda(const QString& texto);

// Display formats: ",0.00" (casas 2), ",0.000", ",0.0000" with thousands separators.
QString formataValor(double v, int casas);
// ",0.####": up to `casasMaximas` places, trailing zeros dropped.
QString formataValorVariavel(double v, int casasMaximas);
// ",0.##%": the value with up to two places and a literal "%" (18 -> "18%").
QString formataPercentual(double v);

// --- the note's calculation and its effect on the report's controls ---------------------------

// Captions and visibility of the report controls that the calculation changes (names of the
// layout's controls); the layouts read them, the print export sets the protocol and status lines.
struct ControlesDanfe {
    QString lblCmp2 = QStringLiteral("Protocolo de Autorização de Uso:");
    QString rlbNProt, rlbdhRecbto;
    double alturaNProt = 10;            // px
    bool barcodeFSDA = false;
    bool lblTextos = true;              // the portal consultation lines
    QString rlbEsp = QStringLiteral("(Ver Inf. Comp.)");
    QString rlbMarca = QStringLiteral("(Ver Inf. Comp.)");
    QString rlbNumero = QStringLiteral("(Ver Inf. Comp.)");
    QString rlbEspP, rlbMarcaP, rlbNumeroP;
    // One entry per duplicate, in order: the portrait invoice box shows every one of them.
    QStringList dupNum, dupVen, dupVal;
    QString rlLabel105 = QStringLiteral("Título");
    bool rlLabel105Pequeno = false;     // 7-point font
    bool cabecalhosFatura = true;       // the other eleven headings and three separators
    // status lines (set by the export)
    QString rlbInfo1, rlbInfo2;
    bool info1Ampliado = false;         // portrait "SEM VALOR FISCAL" alone
};

// Calculated fields of one record: name -> value (QString, double or qint64).
struct CalculadosDanfe {
    QHash<QString, QVariant> valores;
    QVariant valor(const QString& nome) const { return valores.value(nome); }
    // The field as printed, in its display format.
    QString texto(const QString& nome) const;
};

struct OpcoesCalculo {
    QDate dataImpressao = QDate::currentDate();   // its day goes into the contingency data
};

// Runs the note's calculation over the record sets; changes `controles`.
CalculadosDanfe calculaNota(const DadosDanfe& dados, ControlesDanfe& controles, const OpcoesCalculo& opcoes);
// Runs one item's calculation.
CalculadosDanfe calculaItem(const RegistroDanfe& item, const OpcoesCalculo& opcoes);

// Removes control characters and blanks (code 32 and below) from both ends.
QString apara(const QString& s);

}  // namespace talvorenfe::danfe
