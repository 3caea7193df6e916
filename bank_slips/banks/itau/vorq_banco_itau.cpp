/*
 * Writes Itaú's CNAB 240 and 400 remittances, reads its return files back into titles, and builds
 * a slip's nosso número, check digit and barcode. A record is a table of fields: remittance tables
 * take their values from an Envio, return tables store what they parsed through a Retorno. A
 * remittance must be produced as header, titles, trailer, because the 400 line numbers and the 240
 * trailer counts come from the list built so far, and the 240 total gathers in FValorTotalDocs
 * between the calls. The readers check the file's header before they replace the component's
 * titles.
 */
#include "bank_slips/banks/itau/vorq_banco_itau.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>

#include "bank_slips/banks/itau/itau_tabelas.h"
#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/cnab/inscricao_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "fiscal_toolkit/util/vorq_util.h"

using namespace zel::cnab;
using namespace zel::cnab::campos;
using zel::texto::Moeda;

namespace vorq {

namespace {

using VorqUtil::SomenteDigitos;

// Goes between two records that a 240 method returns as one string. The 240 trailer counts rest on
// this joining: the two headers are one list item, and so are a title's segments P and Q.
const QString QuebraRegistro = QStringLiteral("\r\n");

// Carteiras whose DAC weighs only carteira and nosso número (no agency and account).
const char* const CarteirasSemConta[] = {"116", "117", "119", "134", "135", "136", "104", "147", "105",
                                         "112", "212", "166", "113", "126", "131", "145", "150", "168"};
// Direct-mail carteiras: their titles go in a record "61" (with messages in "62").
const char* const CarteirasDiretas[] = {"102", "103", "107", "172", "173", "196"};

// Takes the array by reference so that std::begin and std::end know its length. The match is
// exact: "116" is found in CarteirasSemConta, while "116 " or "0116" is not.
template <class Lista>
bool NaLista(const Lista& lista, const QString& valor)
{
    return std::any_of(std::begin(lista), std::end(lista), [&](const char* c) { return valor == QLatin1String(c); });
}

// The DAC, the formatted nosso número and the barcode share this eight-character form, so they
// agree on the leading zeros: "1234" counts as "00001234" in the three of them.
QString NossoNumero8(const TVorqTitulo& t) { return ZerosEsquerda(t.NossoNumero(), 8, "nosso número"); }

// Zero and negative amounts both give an empty Moeda. It uses the same test as DataSeValor, so an
// amount and its date are written together or left out together.
Moeda SePositivo(double valor) { return valor > 0 ? Reais(valor) : Moeda(); }

// A date of the title only when its amount is there: a date without an amount means nothing.
QDate DataSeValor(double valor, const QDate& data) { return valor > 0 ? data : QDate(); }

// A person type that is neither of the two gives "9" and so does not pass for a company. The
// beneficiary's own type is stricter: there everything but pFisica counts as a company.
QString Pessoa1(TVorqPessoa p) { return p == pFisica ? QStringLiteral("1") : p == pJuridica ? QStringLiteral("2") : QStringLiteral("9"); }
// The two-digit form for the CNAB 400 records, with the same cases as Pessoa1; a new person type
// has to be added to both.
QString Pessoa2(TVorqPessoa p) { return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }
// A value other than atSim is written as not accepted.
QString Aceite(TVorqAceiteTitulo a) { return a == atSim ? QStringLiteral("A") : QStringLiteral("N"); }

// Both blanks are put in even when a part is empty: a street with neither number nor complement
// ends in two blanks.
QString EnderecoSacado(const TVorqSacado& s) { return s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento; }

// Protest days fit two digits; a longer term would be cut into another one.
qint64 ChecarDiasProtesto(const TVorqTitulo& t, qint64 dias)
{
    // 99 passes and 100 throws. Both callers check before they write a record of the title, so a
    // refusal leaves nothing half written.
    if (dias > 99)
        throw EVorqBoleto(QStringLiteral("Título %1: o Itaú aceita no máximo 99 dias para protesto (informado: %2).")
                              .arg(t.NumeroDocumento.trimmed())
                              .arg(dias));
    // Handed back unchanged, so that a caller can check and assign in one expression.
    return dias;
}

// ---- remittance ---------------------------------------------------------------------------

// What one record is written from: the component and, for a detail, the title with the values
// this bank derives from it.
struct Envio {
    // Not owned. Each method that fills an Envio sets it first, since cedente() and the bank
    // number fields dereference it without a test.
    const TVorqBoleto* boleto = nullptr;
    // Null for headers and trailers. t() and sacado() do not test it, so a field that uses them
    // may stand only in the table of a detail record.
    const TVorqTitulo* titulo = nullptr;
    // Read from the clock once per header call, so that the two 240 headers carry the same date
    // even around midnight. Detail and trailer records leave it invalid and have no field that
    // reads it.
    QDateTime agora;
    qint64 sequencia = 0;    // 240: record number in the batch; 400: line number
    qint64 registros = 0;    // 240 trailers: record counts
    qint64 titulos = 0;
    Moeda total;
    // Values worked out before the record is written. especie is filled for CNAB 400 alone;
    // segment P writes the title's EspecieDoc as it stands.
    QString ocorrencia, dac, especie;
    // Stays 0 unless the protest date is later than the due date.
    qint64 diasProtesto = 0;

    const TVorqCedente& cedente() const { return boleto->Cedente(); }
    const TVorqTitulo& t() const { return *titulo; }
    const TVorqSacado& sacado() const { return titulo->Sacado; }
};

using CampoE = Campo<Envio>;
// Fillers for stretches without a value. The constant is empty and the field type's own padding
// fills the width: blanks for this one, zeros for Zerado.
CampoE Vazio(int p, int t) { return Const(X(p, t, "brancos"), ""); }
CampoE Zerado(int p, int t) { return Const(N(p, t, "zeros"), ""); }

// Fields every 240 record of the batch starts with.
CampoE Banco240() { return Por(N(1, 3, "código do banco"), [](const Envio& e) -> Valor { return qint64(e.boleto->Banco().Numero()); }); }
// The position is a parameter because the agency sits elsewhere in each record, while its width
// and cleaning stay the same. The account helpers follow the same pattern.
CampoE Agencia(int p) { return Por(Z(p, 4, "agência"), [](const Envio& e) -> Valor { return SomenteDigitos(e.cedente().Agencia()); }); }
// Punctuation goes before the zeros are added, so an account kept as "1.234" is written as
// "01234".
CampoE Conta(int p) { return Por(Z(p, 5, "conta"), [](const Envio& e) -> Valor { return SomenteDigitos(e.cedente().Conta()); }); }
CampoE DigitoConta(int p) { return Por(X(p, 1, "dígito da conta"), [](const Envio& e) -> Valor { return e.cedente().ContaDigito; }); }
CampoE TipoInscricaoCedente(int p)
{
    // A beneficiary is either a person or a company here: whatever is not pFisica becomes "2".
    return Por(N(p, 1, "tipo de inscrição da empresa"),
               [](const Envio& e) -> Valor { return e.cedente().TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2"); });
}
CampoE Sequencia240(int desvio)
{
    // desvio is captured by value because the lambda lives on in a static table long after this
    // call has returned. The title at index 3 has sequencia 6, so its segment P is record 7 and
    // its segment Q record 8.
    return Por(N(9, 5, "número do registro"), [desvio](const Envio& e) -> Valor { return e.sequencia + desvio; });
}

const Registro<Envio>& HeaderArquivo240()
{
    // Built on the first call and kept until the program ends, like the other record tables. That
    // works because a table holds no data of a particular file: its functions read the Envio given
    // to Escrever, so nothing of a component or title may be captured in them.
    static const Registro<Envio> r(
        "header de arquivo", 240,
        {
            Banco240(), Const(N(4, 4, "lote"), "0000"), Const(N(8, 1, "tipo de registro"), "0"), Vazio(9, 9),
            TipoInscricaoCedente(18),
            Por(Z(19, 14, "inscrição da empresa"), [](const Envio& e) -> Valor { return InscricaoDoCedente(e.cedente()); }),
            Vazio(33, 20), Zerado(53, 1), Agencia(54), Vazio(58, 1), Zerado(59, 7), Conta(66), Vazio(71, 1),
            Por(Z(72, 1, "dígito da conta"), [](const Envio& e) -> Valor { return e.cedente().ContaDigito; }),
            Por(X(73, 30, "nome da empresa"), [](const Envio& e) -> Valor { return e.cedente().Nome; }),
            Const(X(103, 30, "nome do banco"), "BANCO ITAU SA"), Vazio(133, 10),
            Const(N(143, 1, "código remessa"), "1"),
            Por(D8(144, "data de geração"), [](const Envio& e) -> Valor { return e.agora.date(); }),
            Por(X(152, 6, "hora de geração"), [](const Envio& e) -> Valor { return e.agora.time().toString(QStringLiteral("HHmmss")); }),
            Zerado(158, 6), Const(N(164, 3, "versão do layout"), "040"), Zerado(167, 5), Vazio(172, 54), Zerado(226, 3),
            Vazio(229, 12),
        });
    return r;
}

const Registro<Envio>& HeaderLote240()
{
    // Looks like the file header but is shifted by one position from the registration on, which
    // has 15 digits here and 14 there: the agency is at 55 instead of 54 and the account at 67
    // instead of 66. The batch number is the constant "0001" in this header, the segments and the
    // batch trailer, so a file holds a single batch.
    static const Registro<Envio> r(
        "header de lote", 240,
        {
            Banco240(), Const(N(4, 4, "lote"), "0001"), Const(N(8, 1, "tipo de registro"), "1"),
            Const(X(9, 1, "operação"), "R"), Const(N(10, 2, "serviço"), "01"), Zerado(12, 2),
            Const(N(14, 3, "versão do lote"), "030"), Vazio(17, 1), TipoInscricaoCedente(18),
            Por(Z(19, 15, "inscrição da empresa"), [](const Envio& e) -> Valor { return InscricaoDoCedente(e.cedente()); }),
            Vazio(34, 20), Zerado(54, 1), Agencia(55), Vazio(59, 1), Zerado(60, 7), Conta(67), Vazio(72, 1), DigitoConta(73),
            Por(X(74, 30, "nome da empresa"), [](const Envio& e) -> Valor { return e.cedente().Nome; }),
            Vazio(104, 80), Zerado(184, 8),
            Por(D8(192, "data de gravação"), [](const Envio& e) -> Valor { return e.agora.date(); }),
            Zerado(200, 8), Vazio(208, 33),
        });
    return r;
}

const Registro<Envio>& SegmentoP()
{
    // Positions count from 1, and a field starts where the one before it ends: the carteira takes
    // 38 to 40, so the nosso número starts at 41. Widening a field means taking the room from a
    // neighbour. The DAC at 49 comes from the Envio because it needs the bank's calculation, which
    // a field function cannot reach through the title.
    static const Registro<Envio> r(
        "segmento P", 240,
        {
            Banco240(), Const(N(4, 4, "lote"), "0001"), Const(N(8, 1, "tipo de registro"), "3"), Sequencia240(1),
            Const(X(14, 1, "segmento"), "P"), Vazio(15, 1),
            Por(N(16, 2, "código de movimento"), [](const Envio& e) -> Valor { return e.ocorrencia; }),
            Zerado(18, 1), Agencia(19), Vazio(23, 1), Zerado(24, 7), Conta(31), Vazio(36, 1), DigitoConta(37),
            Por(XEsquerda(38, 3, "carteira"), [](const Envio& e) -> Valor { return e.t().Carteira(); }),
            Por(Z(41, 8, "nosso número"), [](const Envio& e) -> Valor { return e.t().NossoNumero(); }),
            Por(X(49, 1, "DAC"), [](const Envio& e) -> Valor { return e.dac; }),
            Vazio(50, 8), Zerado(58, 5),
            Por(X(63, 10, "número do documento"), [](const Envio& e) -> Valor { return e.t().NumeroDocumento; }),
            Vazio(73, 5),
            Por(D8(78, "vencimento"), [](const Envio& e) -> Valor { return e.t().Vencimento(); }),
            Por(V(86, 15, "valor do título"), [](const Envio& e) -> Valor { return Reais(e.t().ValorDocumento); }),
            Zerado(101, 5), Zerado(106, 1),
            Por(X(107, 2, "espécie"), [](const Envio& e) -> Valor { return e.t().EspecieDoc; }),
            Por(X(109, 1, "aceite"), [](const Envio& e) -> Valor { return Aceite(e.t().Aceite); }),
            Por(D8(110, "data de emissão"), [](const Envio& e) -> Valor { return e.t().DataDocumento; }),
            Zerado(118, 1),
            Por(D8(119, "data de juros"),
                [](const Envio& e) -> Valor { return DataSeValor(e.t().ValorMoraJuros, e.t().DataMoraJuros); }),
            Por(V(127, 15, "juros"), [](const Envio& e) -> Valor { return SePositivo(e.t().ValorMoraJuros); }),
            Zerado(142, 1),
            Por(D8(143, "data de desconto"),
                [](const Envio& e) -> Valor { return DataSeValor(e.t().ValorDesconto, e.t().DataDesconto); }),
            Por(V(151, 15, "desconto"), [](const Envio& e) -> Valor { return SePositivo(e.t().ValorDesconto); }),
            Por(V(166, 15, "IOF"), [](const Envio& e) -> Valor { return Reais(e.t().ValorIOF); }),
            Por(V(181, 15, "abatimento"), [](const Envio& e) -> Valor { return Reais(e.t().ValorAbatimento); }),
            Por(X(196, 25, "seu número"), [](const Envio& e) -> Valor { return e.t().SeuNumero; }),
            Por(N(221, 1, "código de protesto"),
                [](const Envio& e) -> Valor {
                    // The code comes from CodigoNegativacao, while the two digits after it come
                    // from the protest date; the two are set independently. cnProtestarCorrido
                    // with five days gives "1" and "05". There is no default, so a compiler can
                    // warn when a new enum value has no case.
                    switch (e.t().CodigoNegativacao) {
                    case cnProtestarCorrido: return qint64(1);
                    case cnProtestarUteis: return qint64(2);
                    case cnNaoProtestar: return qint64(3);
                    case cnNegativar: return qint64(7);
                    case cnNaoNegativar: return qint64(8);
                    case cnNenhum: break;
                    }
                    // cnNenhum ends up here, and so would a value without a case of its own.
                    return qint64(0);
                }),
            Por(N(222, 2, "dias de protesto"), [](const Envio& e) -> Valor { return e.diasProtesto; }),
            Zerado(224, 1), Zerado(225, 2), Zerado(227, 13), Vazio(240, 1),
        });
    return r;
}

const Registro<Envio>& SegmentoQ()
{
    // Written right after segment P of the same title, from the same Envio, with the next record
    // number. P holds the terms of the debt, Q the payer and the guarantor.
    static const Registro<Envio> r(
        "segmento Q", 240,
        {
            Banco240(), Const(N(4, 4, "lote"), "0001"), Const(N(8, 1, "tipo de registro"), "3"), Sequencia240(2),
            Const(X(14, 1, "segmento"), "Q"), Vazio(15, 1), Const(N(16, 2, "código de movimento"), "01"),
            Por(N(18, 1, "tipo de inscrição do pagador"), [](const Envio& e) -> Valor { return Pessoa1(e.sacado().Pessoa); }),
            Por(Z(19, 15, "inscrição do pagador"), [](const Envio& e) -> Valor { return InscricaoDoSacado(*e.titulo); }),
            Por(X(34, 30, "nome do pagador"), [](const Envio& e) -> Valor { return e.sacado().NomeSacado; }),
            Vazio(64, 10),
            Por(X(74, 40, "endereço do pagador"), [](const Envio& e) -> Valor { return EnderecoSacado(e.sacado()); }),
            Por(X(114, 15, "bairro"), [](const Envio& e) -> Valor { return e.sacado().Bairro; }),
            Por(Z(129, 8, "CEP"), [](const Envio& e) -> Valor { return SomenteDigitos(e.sacado().CEP); }),
            Por(X(137, 15, "cidade"), [](const Envio& e) -> Valor { return e.sacado().Cidade; }),
            Por(X(152, 2, "UF"), [](const Envio& e) -> Valor { return e.sacado().UF; }),
            Por(N(154, 1, "tipo de inscrição do avalista"),
                [](const Envio& e) -> Valor {
                    // The document decides whether there is a guarantor, since Pessoa holds some
                    // value even when none was given. A blank document gives type "0" whatever
                    // Pessoa says.
                    const TVorqSacadoAvalista& a = e.sacado().SacadoAvalista;
                    return a.CNPJCPF.trimmed().isEmpty() ? QStringLiteral("0") : Pessoa1(a.Pessoa);
                }),
            Por(Z(155, 15, "inscrição do avalista"),
                [](const Envio& e) -> Valor { return InscricaoDoAvalista(*e.titulo); }),
            Por(X(170, 30, "nome do avalista"), [](const Envio& e) -> Valor { return e.sacado().SacadoAvalista.NomeAvalista; }),
            Vazio(200, 10), Zerado(210, 3), Vazio(213, 28),
        });
    return r;
}

const Registro<Envio>& TrailerLote240()
{
    // The counts and the total arrive ready in the Envio. The total has 17 positions where a
    // title's amount has 15, which leaves room for the sum of many titles.
    static const Registro<Envio> r(
        "trailer de lote", 240,
        {
            Banco240(), Const(N(4, 4, "lote"), "0001"), Const(N(8, 1, "tipo de registro"), "5"), Vazio(9, 9),
            Por(N(18, 6, "registros do lote"), [](const Envio& e) -> Valor { return e.registros; }),
            Por(N(24, 6, "títulos em cobrança"), [](const Envio& e) -> Valor { return e.titulos; }),
            Por(V(30, 17, "valor total dos títulos"), [](const Envio& e) -> Valor { return e.total; }),
            Zerado(47, 6), Zerado(53, 17), Zerado(70, 46), Zerado(116, 8), Vazio(124, 117),
        });
    return r;
}

const Registro<Envio>& TrailerArquivo240()
{
    // Reads the same registros member as the batch trailer, but here it must count the whole file.
    // The caller therefore changes it between the two writes.
    static const Registro<Envio> r =
        TrailerArquivoPadrao240<Envio>(Banco240(), [](const Envio& e) -> Valor { return e.registros; }, true);
    return r;
}

// CNAB 400 records: upper case (a-z only), the line number at 395-400.
CampoE Sequencia400(int desvio = 0)
{
    // The 400 methods put the final line number in sequencia, so the tables use an offset of 0,
    // unlike the 240 segments that share one base number.
    return Por(N(395, 6, "número sequencial"), [desvio](const Envio& e) -> Valor { return e.sequencia + desvio; });
}
CampoE CepSacado400(int p) { return Por(Z(p, 8, "CEP"), [](const Envio& e) -> Valor { return SomenteDigitos(e.sacado().CEP); }); }

const Registro<Envio>& Header400()
{
    // Its line number is the constant "000001", so this record has to be the first item of the
    // list. The numbers of the later lines are counted from the size of that list.
    static const Registro<Envio> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), "01REMESSA01"), Const(X(12, 15, "serviço"), "COBRANCA"),
            Agencia(27), Zerado(31, 2),
            Por(Z(33, 5, "conta"), [](const Envio& e) -> Valor { return e.cedente().Conta(); }),
            Por(Z(38, 1, "dígito da conta"), [](const Envio& e) -> Valor { return e.cedente().ContaDigito; }),
            Vazio(39, 8),
            Por(X(47, 30, "nome da empresa"), [](const Envio& e) -> Valor { return e.cedente().Nome; }),
            Por(N(77, 3, "código do banco"), [](const Envio& e) -> Valor { return qint64(e.boleto->Banco().Numero()); }),
            Const(X(80, 15, "nome do banco"), "BANCO ITAU SA"),
            Por(D6(95, "data de gravação"), [](const Envio& e) -> Valor { return e.agora.date(); }),
            Vazio(101, 294), Const(N(395, 6, "número sequencial"), "000001"),
        },
        true);
    return r;
}

const Registro<Envio>& Transacao400()
{
    // The main record of a title whose carteira is not one of CarteirasDiretas. Interest is split:
    // the amount is at 161 and its date at 386, near the end, and the date is left out when the
    // amount is not positive. The occurrence, the species code and the protest days are worked out
    // by GerarRegistroTransacao400 beforehand.
    static const Registro<Envio> r(
        "transação tipo 1", 400,
        {
            Const(N(1, 1, "tipo de registro"), "1"),
            Por(N(2, 2, "tipo de inscrição da empresa"),
                [](const Envio& e) -> Valor { return e.cedente().TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
            Por(Z(4, 14, "inscrição da empresa"), [](const Envio& e) -> Valor { return InscricaoDoCedente(e.cedente()); }),
            Agencia(18), Zerado(22, 2), Conta(24), DigitoConta(29), Vazio(30, 4), Zerado(34, 4),
            Por(X(38, 25, "uso da empresa"), [](const Envio& e) -> Valor { return e.t().SeuNumero; }),
            Por(Z(63, 8, "nosso número"), [](const Envio& e) -> Valor { return e.t().NossoNumero(); }),
            Zerado(71, 13),
            Por(X(84, 3, "carteira"), [](const Envio& e) -> Valor { return e.t().Carteira(); }),
            Vazio(87, 21), Const(X(108, 1, "código da carteira"), "I"),
            Por(N(109, 2, "ocorrência"), [](const Envio& e) -> Valor { return e.ocorrencia; }),
            Por(X(111, 10, "número do documento"), [](const Envio& e) -> Valor { return e.t().NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Envio& e) -> Valor { return e.t().Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Envio& e) -> Valor { return Reais(e.t().ValorDocumento); }),
            Por(N(140, 3, "código do banco"), [](const Envio& e) -> Valor { return qint64(e.boleto->Banco().Numero()); }),
            Zerado(143, 5),
            Por(Z(148, 2, "espécie"), [](const Envio& e) -> Valor { return e.especie; }),
            Por(X(150, 1, "aceite"), [](const Envio& e) -> Valor { return Aceite(e.t().Aceite); }),
            Por(D6(151, "data de emissão"), [](const Envio& e) -> Valor { return e.t().DataDocumento; }),
            Por(Z(157, 2, "instrução 1"), [](const Envio& e) -> Valor { return e.t().Instrucao1.trimmed(); }),
            Por(Z(159, 2, "instrução 2"), [](const Envio& e) -> Valor { return e.t().Instrucao2.trimmed(); }),
            Por(V(161, 13, "juros de mora"), [](const Envio& e) -> Valor { return Reais(e.t().ValorMoraJuros); }),
            Por(D6(174, "data de desconto"),
                [](const Envio& e) -> Valor { return DataSeValor(e.t().ValorDesconto, e.t().DataDesconto); }),
            Por(V(180, 13, "desconto"), [](const Envio& e) -> Valor { return SePositivo(e.t().ValorDesconto); }),
            Por(V(193, 13, "IOF"), [](const Envio& e) -> Valor { return Reais(e.t().ValorIOF); }),
            Por(V(206, 13, "abatimento"), [](const Envio& e) -> Valor { return Reais(e.t().ValorAbatimento); }),
            Por(N(219, 2, "tipo de inscrição do pagador"), [](const Envio& e) -> Valor { return Pessoa2(e.sacado().Pessoa); }),
            Por(Z(221, 14, "inscrição do pagador"), [](const Envio& e) -> Valor { return InscricaoDoSacado(*e.titulo); }),
            Por(X(235, 30, "nome do pagador"), [](const Envio& e) -> Valor { return e.sacado().NomeSacado; }),
            Vazio(265, 10),
            Por(X(275, 40, "endereço do pagador"), [](const Envio& e) -> Valor { return EnderecoSacado(e.sacado()); }),
            Por(X(315, 12, "bairro"), [](const Envio& e) -> Valor { return e.sacado().Bairro; }),
            CepSacado400(327),
            Por(X(335, 15, "cidade"), [](const Envio& e) -> Valor { return e.sacado().Cidade; }),
            Por(X(350, 2, "UF"), [](const Envio& e) -> Valor { return e.sacado().UF; }),
            Por(X(352, 30, "sacador/avalista"), [](const Envio& e) -> Valor { return e.sacado().SacadoAvalista.NomeAvalista; }),
            Vazio(382, 4),
            Por(D6(386, "data de mora"),
                [](const Envio& e) -> Valor { return DataSeValor(e.t().ValorMoraJuros, e.t().DataMoraJuros); }),
            Por(N(392, 2, "prazo de protesto"), [](const Envio& e) -> Valor { return e.diasProtesto; }),
            Vazio(394, 1), Sequencia400(),
        },
        true);
    return r;
}

const Registro<Envio>& Multa400()
{
    // Follows the type 1 record of the same title when it has a fine. The rate passes through
    // Reais like an amount, so 2 percent is written the way 2,00 reais would be; the record has
    // nothing to tell the two apart.
    static const Registro<Envio> r(
        "multa tipo 22", 400,
        {
            Const(N(1, 2, "tipo de registro"), "22"),
            Por(D8(3, "data da multa"), [](const Envio& e) -> Valor { return e.t().DataInicioMulta(); }),
            Por(V(11, 13, "percentual de multa"), [](const Envio& e) -> Valor { return Reais(e.t().PercentualMulta); }),
            Vazio(24, 371), Sequencia400(),
        },
        true);
    return r;
}

const Registro<Envio>& Direta400()
{
    // Takes the place of the type 1 record instead of following it. It carries the DAC next to the
    // nosso número, which type 1 does not, and has no field for an occurrence, a protest term, a
    // discount or a fine.
    static const Registro<Envio> r(
        "cobrança direta tipo 61", 400,
        {
            Const(N(1, 2, "tipo de registro"), "61"), Agencia(3), Zerado(7, 2), Conta(9), DigitoConta(14),
            Por(X(15, 3, "carteira"), [](const Envio& e) -> Valor { return e.t().Carteira(); }),
            Por(Z(18, 8, "nosso número"), [](const Envio& e) -> Valor { return e.t().NossoNumero(); }),
            Por(X(26, 1, "DAC"), [](const Envio& e) -> Valor { return e.dac; }),
            Zerado(27, 1), Const(X(28, 4, "moeda"), "R$"),
            Por(V(32, 13, "valor do título"), [](const Envio& e) -> Valor { return Reais(e.t().ValorDocumento); }),
            Por(X(45, 10, "seu número"), [](const Envio& e) -> Valor { return e.t().SeuNumero; }),
            Por(D6(55, "vencimento"), [](const Envio& e) -> Valor { return e.t().Vencimento(); }),
            Por(Z(61, 2, "espécie"), [](const Envio& e) -> Valor { return e.especie; }),
            Por(X(63, 1, "aceite"), [](const Envio& e) -> Valor { return Aceite(e.t().Aceite); }),
            Por(D6(64, "data de emissão"), [](const Envio& e) -> Valor { return e.t().DataDocumento; }),
            Por(N(70, 2, "tipo de inscrição do pagador"), [](const Envio& e) -> Valor { return Pessoa2(e.sacado().Pessoa); }),
            Por(Z(72, 15, "inscrição do pagador"), [](const Envio& e) -> Valor { return InscricaoDoSacado(*e.titulo); }),
            Por(X(87, 30, "nome do pagador"), [](const Envio& e) -> Valor { return e.sacado().NomeSacado; }),
            Vazio(117, 9),
            Por(X(126, 40, "endereço do pagador"), [](const Envio& e) -> Valor { return EnderecoSacado(e.sacado()); }),
            Por(X(166, 12, "bairro"), [](const Envio& e) -> Valor { return e.sacado().Bairro; }),
            CepSacado400(178),
            Por(X(186, 15, "cidade"), [](const Envio& e) -> Valor { return e.sacado().Cidade; }),
            Por(X(201, 2, "UF"), [](const Envio& e) -> Valor { return e.sacado().UF; }),
            Por(X(203, 30, "sacador/avalista"), [](const Envio& e) -> Valor { return e.sacado().SacadoAvalista.NomeAvalista; }),
            Vazio(233, 4),
            Por(X(237, 55, "local de pagamento"), [](const Envio& e) -> Valor { return VorqUtil::RemoverAcentos(e.t().LocalPagamento); }),
            Vazio(292, 55), Const(N(347, 2, "tipo de inscrição do avalista"), "01"),
            // A number zero-filled on the left, as every document of the layout.
            Por(Z(349, 15, "inscrição do avalista"),
                [](const Envio& e) -> Valor { return InscricaoDoAvalista(*e.titulo); }),
            Vazio(364, 31), Sequencia400(),
        },
        true);
    return r;
}

// value() gives an empty text for an index past the end, so a title with two messages fills the
// first two fields and leaves the other three blank, with no check of the list's size.
QString LinhaMensagem(const Envio& e, int i) { return e.t().Mensagem.value(i); }

const Registro<Envio>& Mensagem400()
{
    // Five texts of 69 characters fill positions 3 to 347 (3 + 5 x 69 = 348, where the blanks
    // begin). Lines of Mensagem after the fifth are not written.
    static const Registro<Envio> r(
        "mensagem tipo 62", 400,
        {
            Const(N(1, 2, "tipo de registro"), "62"),
            Por(X(3, 69, "mensagem 1"), [](const Envio& e) -> Valor { return LinhaMensagem(e, 0); }),
            Por(X(72, 69, "mensagem 2"), [](const Envio& e) -> Valor { return LinhaMensagem(e, 1); }),
            Por(X(141, 69, "mensagem 3"), [](const Envio& e) -> Valor { return LinhaMensagem(e, 2); }),
            Por(X(210, 69, "mensagem 4"), [](const Envio& e) -> Valor { return LinhaMensagem(e, 3); }),
            Por(X(279, 69, "mensagem 5"), [](const Envio& e) -> Valor { return LinhaMensagem(e, 4); }),
            Vazio(348, 47), Sequencia400(),
        },
        true);
    return r;
}

const Registro<Envio>& Trailer400()
{
    static const Registro<Envio> r = TrailerPadrao400<Envio>(Sequencia400());
    return r;
}

// Remittance movement codes of the two layouts.
QString Movimento240(TVorqTipoOcorrencia tipo)
{
    // Kept apart from Ocorrencia400 because the two layouts cover different sets of types: "10"
    // stands here for cancelling the protest instruction and there for not protesting.
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaSustarProtesto: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    // A type without a case goes out as "01", the same code as a registration. A new instruction
    // therefore needs its own case before it is used.
    default: return QStringLiteral("01");
    }
}

QString Ocorrencia400(TVorqTipoOcorrencia tipo)
{
    // The CNAB 400 counterpart of Movimento240, with more instructions. Its result goes into the
    // type 1 record; the direct-mail record has no place for it.
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaSustarProtesto: return QStringLiteral("18");
    case toRemessaAlterarSeuNumero: return QStringLiteral("08");
    case toRemessaAlterarUsoEmpresa: return QStringLiteral("07");
    case toRemessaNaoProtestar: return QStringLiteral("10");
    case toRemessaProtestoFinsFalimentares: return QStringLiteral("11");
    case toRemessaBaixaporPagtoDiretoCedente: return QStringLiteral("34");
    case toRemessaCancelarInstrucao: return QStringLiteral("35");
    case toRemessaAlterarVencSustarProtesto: return QStringLiteral("37");
    case toRemessaCedenteDiscordaSacado: return QStringLiteral("38");
    case toRemessaCedenteSolicitaDispensaJuros: return QStringLiteral("47");
    case toRemessaOutrasAlteracoes: return QStringLiteral("31");
    // Covers the plain registration and also each type not listed above.
    default: return QStringLiteral("01");
    }
}

QString Especie400(const QString& especieDoc)
{
    // Detalhe400 holds the reverse of this table as an array indexed by the code, so a species
    // added here has to be added there too. "DV" is the exception: there it is the fallback and
    // not an entry.
    static const std::pair<const char*, const char*> tabela[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"}, {"CT", "06"}, {"CS", "07"},
        {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"DD", "15"}, {"EC", "16"}, {"PS", "17"}, {"DV", "99"},
    };
    // Blanks around the species do not matter but case does: " DM " gives "01", while "dm" matches
    // nothing.
    const QString e = especieDoc.trimmed();
    for (const auto& [especie, codigo] : tabela)
        if (e == QLatin1String(especie))
            return QLatin1String(codigo);
    return QString(); // written as "00"
}

// ---- returns ------------------------------------------------------------------------------

struct Retorno {
    // What the fields of a return record write to: the title just created in the component's list,
    // and the bank, whose table turns an occurrence code into a type. Neither is owned.
    TVorqBancoItau* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};

// Segment T: the reasons (214-221) are read by the reader from the fields after the occurrence.
const RegistroLido<Retorno>& SegmentoT()
{
    // The functions given to Para store their value in the title, while the Lido fields are parsed
    // and kept for the reader to pick up by index. The order of the entries matters for that
    // reason: see IndiceMotivosT.
    static const RegistroLido<Retorno> r(
        "segmento T", 240,
        {
            Para(N(16, 2, "código de movimento"),
                 [](Retorno& r, const Valor& v) { r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            Para(X(38, 3, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(X(41, 8, "nosso número"), [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Texto(v)); }),
            Para(X(59, 10, "número do documento"),
                 [](Retorno& r, const Valor& v) {
                     // The segment's one document number fills both members, whereas the CNAB 400
                     // detail has a field for each.
                     r.titulo->SeuNumero = Texto(v);
                     r.titulo->NumeroDocumento = Texto(v);
                 }),
            Para(D8(74, "vencimento"),
                 [](Retorno& r, const Valor& v) {
                     // A field without a valid date leaves the title's due date as it was.
                     if (Data(v).isValid())
                         r.titulo->setVencimento(Data(v));
                 }),
            Para(V(82, 15, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(V(199, 15, "tarifa"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Lido(X(214, 2, "motivo 1")), Lido(X(216, 2, "motivo 2")), Lido(X(218, 2, "motivo 3")), Lido(X(220, 2, "motivo 4")),
        });
    return r;
}
// Index of "motivo 1" in the table above: seven entries, 0 to 6, come before it. The reader takes
// four in a row from here, so the reasons must stay together, and an entry added before them must
// raise this number.
constexpr size_t IndiceMotivosT = 7;

const RegistroLido<Retorno>& Detalhe400()
{
    // One line holds the whole title here, unlike the T and U segments of CNAB 240. The entries do
    // not follow the column order strictly, but their order still counts, because the two reason
    // fields at the end are fetched by index.
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            Para(X(38, 25, "uso da empresa"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Para(X(83, 3, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(X(63, 8, "nosso número"), [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Texto(v)); }),
            Para(N(109, 2, "ocorrência"),
                 [](Retorno& r, const Valor& v) { r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            Para(D6(111, "data da ocorrência"),
                 [](Retorno& r, const Valor& v) {
                     // DataOcorrencia takes the date even when it is invalid; DataBaixa changes
                     // only for a valid one.
                     r.titulo->DataOcorrencia = Data(v);
                     if (Data(v).isValid())
                         r.titulo->DataBaixa = Data(v);
                 }),
            Para(X(117, 10, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D6(147, "vencimento"), [](Retorno& r, const Valor& v) { r.titulo->setVencimento(Data(v)); }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(X(174, 2, "espécie"),
                 [](Retorno& r, const Valor& v) {
                     const QString e = Texto(v).trimmed();
                     if (e.isEmpty()) {
                         // A blank field gives the text "99", whereas a filled field that matches
                         // no species gives "DV" further down.
                         r.titulo->EspecieDoc = QStringLiteral("99");
                         return;
                     }
                     // The index is the species code, so the empty strings hold the places of
                     // codes without a name and must stay. "13" gives "ND", and "10" hits an empty
                     // place and becomes "DV".
                     static const char* const especies[] = {"",   "DM", "NP", "NS", "ME", "RC", "CT", "CS", "DS",
                                                            "LC", "",   "",   "",   "ND", "",   "DD", "EC", "PS"};
                     bool ok = false;
                     const int n = e.toInt(&ok);
                     // The range is tested before the array is indexed. A text that is no number,
                     // such as "A1", and a number past the end both become the empty string, which
                     // the next line turns into "DV".
                     const char* s = ok && n >= 0 && n < int(std::size(especies)) ? especies[n] : "";
                     r.titulo->EspecieDoc = *s ? QLatin1String(s) : QLatin1String("DV");
                 }),
            Para(V(176, 13, "tarifa de cobrança"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor recebido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros de mora"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(280, 13, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Para(D6(296, "data do crédito"),
                 [](Retorno& r, const Valor& v) {
                     if (Data(v).isValid())
                         r.titulo->DataCredito = Data(v);
                 }),
            Lido(X(302, 4, "motivo da alegação ou instrução")),
            Lido(X(378, 8, "motivos")),
            Para(X(393, 2, "código de liquidação"), [](Retorno& r, const Valor& v) { r.titulo->CodigoLiquidacao = Texto(v); }),
        });
    return r;
}
// Position of the four-digit reason in Detalhe400: 17 entries, 0 to 16, come before it. The
// constant below is the entry right after it. Adding or moving a field ahead of them changes both.
constexpr size_t IndiceMotivo302 = 17;
constexpr size_t IndiceMotivos378 = 18;

// A reason field read as a number: 0 for blanks or anything that is not one.
int ComoNumero(const QString& texto)
{
    // One character that is no digit makes the whole text count as 0: "0A" gives 0 and not an
    // error. A blank text passes the loop untouched and toInt() gives 0 for it.
    const QString t = texto.trimmed();
    for (QChar c : t)
        if (!zel::texto::EhDigito(c))
            return 0;
    return t.toInt();
}

void AdicionarMotivo(TVorqBancoItau& banco, TVorqTitulo& t, const QString& codigo, int numero)
{
    // The two lists grow together, so a code and its description share the same index. The
    // description depends on the title's occurrence, so the record's fields must have been applied
    // to the title before this is called.
    t.MotivoRejeicaoComando.append(codigo);
    t.DescricaoMotivoRejeicaoComando.append(banco.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, numero));
}

} // namespace

TVorqBancoItau::TVorqBancoItau(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    // FNumero opens the barcode and is what the header of a return must carry, and FNome appears
    // in the error messages. The widths below agree with the barcode, which reserves 8 digits for
    // the nosso número, 4 for the agency, 5 for the account and 3 for the carteira.
    FNumero = 341;
    FDigito = 7;
    FNome = QStringLiteral("Banco Itau");
    FTamanhoMaximoNossoNum = 8;
    FTamanhoAgencia = 4;
    FTamanhoConta = 5;
    FTamanhoCarteira = 3;
}

// ---- slip fields --------------------------------------------------------------------------

QString TVorqBancoItau::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    // With agency 0057, account 12345, carteira 109 and number 12345678, the digits weighed are
    // "00571234510912345678". With carteira 116, which is in CarteirasSemConta, they are just
    // "11612345678".
    const QString carteiraNosso = ATitulo.Carteira() + NossoNumero8(ATitulo);
    QString documento = carteiraNosso;
    if (!NaLista(CarteirasSemConta, ATitulo.Carteira())) {
        const TVorqCedente& c = Boleto().Cedente();
        documento = c.Agencia() + c.Conta() + carteiraNosso;
    }
    // FModulo is a member and keeps the settings of its last use, so the parameters are given
    // again on every call. The bank's own values are set after the standard ones so that they
    // prevail, and before Calcular(), which needs them.
    FModulo.CalculoPadrao();
    // The weights run between 1 and 2 and start with 2.
    FModulo.MultiplicadorInicial = 1;
    FModulo.MultiplicadorFinal = 2;
    FModulo.MultiplicadorAtual = 2;
    FModulo.FormulaDigito = frModulo10;
    FModulo.Documento = documento;
    FModulo.Calcular();
    return QString::number(FModulo.DigitoFinal());
}

QString TVorqBancoItau::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    // "109" and "12345678" become "109/12345678-" and then receive the check digit. The min()
    // calls below matter for a shorter text, because QString::insert pads with blanks when the
    // position lies past the end.
    QString campo = ATitulo.Carteira() + NossoNumero8(ATitulo);
    // "/" before the 4th character and "-" before the 13th; a shorter text gets them at its end.
    campo.insert(std::min<qsizetype>(3, campo.size()), QLatin1Char('/'));
    // Position 12 already counts the "/" put in before, so the two insertions cannot change
    // places.
    campo.insert(std::min<qsizetype>(12, campo.size()), QLatin1Char('-'));
    return campo + CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoItau::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    const TVorqCedente& c = Boleto().Cedente();
    // Agency and account appear as they are stored, punctuation included, for example
    // "0057/12345-7". The barcode strips them to digits instead.
    return c.Agencia() + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + NoLugar(c.ContaDigito, 1, "dígito da conta");
}

QString TVorqBancoItau::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    // The amount goes into the barcode as whole cents in ten digits: 123,45 is 12345 and is
    // written "0000012345".
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    // The pieces add up to 43 digits: bank 3, currency 1, due date factor 4, amount 10, carteira
    // 3, nosso número 8, its DAC 1, agency 4, account 5, account digit 1 and three zeros. The
    // general check digit is still missing, because it is calculated over these.
    const QString semDigito = QString::number(FNumero) + QLatin1Char('9') + FatorVencimento(ATitulo.Vencimento()) +
                              QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) + NoLugar(ATitulo.Carteira(), 3, "carteira") +
                              NossoNumero8(ATitulo) + CalcularDigitoVerificador(ATitulo) +
                              NoLugar(SomenteDigitos(c.Agencia()), 4, "agência") + NoLugar(SomenteDigitos(c.Conta()), 5, "conta") +
                              NoLugar(SomenteDigitos(c.ContaDigito), 1, "dígito da conta") + QStringLiteral("000");
    // An agency, account or carteira of another width would give a code of another length, or
    // with letters, that no bank reads: better no slip than one nobody can pay.
    bool valido = semDigito.size() == 43;
    // The length alone is not enough: a letter in the carteira would keep the 43 characters and
    // still spoil the code.
    for (QChar ch : semDigito)
        valido = valido && zel::texto::EhDigito(ch);
    if (!valido)
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: carteira, agência ou "
                                         "conta fora do formato do %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    // The general check digit is the fifth of the 44 digits, right after the bank "341" and the
    // currency "9".
    return semDigito.left(4) + DigitoCodigoBarras(semDigito) + semDigito.mid(4);
}

// ---- code tables --------------------------------------------------------------------------

QString TVorqBancoItau::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return itau::TipoOcorrenciaToDescricao(TipoOcorrencia, Boleto().LayoutRemessa);
}

TVorqTipoOcorrencia TVorqBancoItau::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // Returns are looked up through LayoutRemessa too, and the readers below do not set it. It
    // must already match the layout of the file being read, or codes that differ between the
    // layouts get the wrong type.
    return itau::CodOcorrenciaToTipo(Boleto().LayoutRemessa, CodOcorrencia);
}

QString TVorqBancoItau::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return itau::TipoOCorrenciaToCod(TipoOcorrencia, Boleto().LayoutRemessa);
}

QString TVorqBancoItau::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    // Needs no layout, unlike the occurrence lookups: the reason depends on the occurrence type
    // and the code.
    return itau::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

TVorqTipoOcorrencia TVorqBancoItau::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    return itau::CodOcorrenciaToTipoRemessa(CodOcorrencia);
}

// ---- CNAB 240 remittance ------------------------------------------------------------------

QString TVorqBancoItau::GerarRegistroHeader240(int)
{
    // A new file: the total of an earlier or aborted one does not carry over.
    FValorTotalDocs = Moeda();
    Envio e;
    e.boleto = &Boleto();
    e.agora = QDateTime::currentDateTime();
    // Both headers come back as one string and so make one item of the remittance list.
    // GerarRegistroTrailler240 counts on that.
    return HeaderArquivo240().Escrever(e) + QuebraRegistro + HeaderLote240().Escrever(e);
}

QString TVorqBancoItau::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    Envio e;
    e.boleto = &Boleto();
    e.titulo = &ATitulo;
    // The title is looked up by its address, so ATitulo has to be the object in the component's
    // list and not a copy. Two records per title make the base number twice its index.
    e.sequencia = 2 * qint64(e.boleto->ListadeBoletos().IndexOf(&ATitulo));
    e.ocorrencia = Movimento240(ATitulo.OcorrenciaOriginal.Tipo);
    e.dac = CalcularDigitoVerificador(ATitulo);
    const QDate protesto = ATitulo.DataProtesto();
    // The term is worked out when both dates are valid and the protest comes after the due date;
    // otherwise the field stays at zero. CNAB 240 takes the days from DiasDeProtesto(), while CNAB
    // 400 counts calendar days.
    if (protesto.isValid() && ATitulo.Vencimento().isValid() && protesto > ATitulo.Vencimento())
        e.diasProtesto = ChecarDiasProtesto(ATitulo, ATitulo.DiasDeProtesto());
    // Either segment may refuse the title with an exception, in which case neither is returned.
    const QString registros = SegmentoP().Escrever(e) + QuebraRegistro + SegmentoQ().Escrever(e);
    // Counted only once both segments are written.
    FValorTotalDocs += Reais(ATitulo.ValorDocumento);
    return registros;
}

QString TVorqBancoItau::GerarRegistroTrailler240(QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    const qint64 itens = ARemessa.size(); // the header item and one item per title
    // Two records for every item: the batch header and batch trailer match the header item, and
    // segments P and Q match a title. Three titles make 4 items and 8 records.
    e.registros = 2 * itens;
    e.titulos = 2 * (itens - 1);
    e.total = FValorTotalDocs;
    // Cleared as soon as it is copied, so nothing is left over even if writing a trailer fails.
    FValorTotalDocs = Moeda();
    // Must be written before registros changes in the next line, since both trailers read that
    // member.
    const QString lote = TrailerLote240().Escrever(e);
    // The file adds its own header and trailer to the batch's: three titles give 6 segments and 4
    // other records, 10 in all.
    e.registros = 2 * (itens - 1) + 4;
    return lote + QuebraRegistro + TrailerArquivo240().Escrever(e);
}

// ---- CNAB 400 remittance ------------------------------------------------------------------

void TVorqBancoItau::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    e.agora = QDateTime::currentDateTime();
    // Each CNAB 400 record is a list item of its own, so the size of the list is the number of
    // lines written so far.
    ARemessa.append(Header400().Escrever(e));
}

void TVorqBancoItau::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    e.titulo = &ATitulo;
    e.ocorrencia = Ocorrencia400(ATitulo.OcorrenciaOriginal.Tipo);
    e.especie = Especie400(ATitulo.EspecieDoc);
    e.sequencia = ARemessa.size() + 1;

    QStringList registros;
    if (NaLista(CarteirasDiretas, ATitulo.Carteira().trimmed())) {
        // The DAC is the last character of the formatted nosso número, which ends in the result of
        // CalcularDigitoVerificador.
        e.dac = MontarCampoNossoNumero(ATitulo).right(1);
        registros << Direta400().Escrever(e);
        if (!ATitulo.Mensagem.isEmpty()) {
            e.sequencia = ARemessa.size() + 2;
            registros << Mensagem400().Escrever(e);
        }
    } else {
        const QDate vencimento = ATitulo.Vencimento();
        const QDate protesto = ATitulo.DataProtesto();
        // Counted in calendar days: a title due on the 10th with protest on the 15th gives 5. A
        // protest date on or before the due date leaves the field at zero.
        if (protesto.isValid() && vencimento.isValid() && protesto > vencimento)
            e.diasProtesto = ChecarDiasProtesto(ATitulo, vencimento.daysTo(protesto));
        registros << Transacao400().Escrever(e);
        if (ATitulo.PercentualMulta > 0) {
            // Record 22 carries a rate: an amount written there would be read as percent.
            if (ATitulo.MultaValorFixo)
                throw EVorqBoleto(QStringLiteral("Título %1: o Itaú aceita multa apenas em percentual.")
                                      .arg(ATitulo.NumeroDocumento.trimmed()));
            // The fine follows its title directly, with the same counting as the message record
            // above.
            e.sequencia = ARemessa.size() + 2;
            registros << Multa400().Escrever(e);
        }
    }
    // All of a title's records or none.
    ARemessa.append(registros);
}

void TVorqBancoItau::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    // Requires that the records of the titles are already in the list, as the trailer takes the
    // number after theirs.
    e.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(e));
}

// ---- return readers -----------------------------------------------------------------------

void TVorqBancoItau::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    // value(0) gives an empty line for an empty list, where an index would fail. It is a
    // temporary, and binding it to a const reference keeps it alive until the method ends.
    const QString& header = ARetorno.value(0);
    if (LerTexto(header, 1, 1, 3, "código do banco") != TresDigitos(FNumero))
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    // The header fields are gathered in locals first. Nothing in the component changes until the
    // bank and the beneficiary have been checked.
    const QDate dataArquivo = Data(LerCampo(header, 1, D8(144, "data de geração")));
    const QString numeroArquivo = LerTexto(header, 1, 158, 6, "número sequencial do arquivo");
    const QString nome = LerTexto(header, 1, 73, 30, "nome da empresa").trimmed();
    const QString agencia = LerTexto(header, 1, 53, 5, "agência").trimmed();
    const QString digitoAgencia = LerTexto(header, 1, 58, 1, "dígito da agência").trimmed();
    const QString conta = LerTexto(header, 1, 59, 12, "conta").trimmed();
    const QString digitoConta = LerTexto(header, 1, 71, 1, "dígito da conta").trimmed();
    const bool fisica = LerTexto(header, 1, 18, 1, "tipo de inscrição") == QLatin1String("1");

    TVorqCedente& c = b.Cedente();
    const QString documento =
        InscricaoDoRetorno(LerTexto(header, 1, 19, 14, "inscrição da empresa"), fisica ? pFisica : pJuridica, c.CNPJCPF());
    // Without LeCedenteRetorno the file must belong to the beneficiary already set up, whose data
    // stay untouched. With it, the file's header supplies the beneficiary. Agency and account are
    // not compared here, unlike in the CNAB 400 reader.
    if (!b.LeCedenteRetorno) {
        if (documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    } else {
        c.Nome = nome;
        c.setTipoInscricao(fisica ? pFisica : pJuridica);
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = digitoAgencia;
        c.setConta(conta);
        c.ContaDigito = digitoConta;
    }
    b.DataArquivo = dataArquivo;
    bool ok = false;
    const int numero = numeroArquivo.toInt(&ok);
    // A file number that is blank or not numeric becomes 0 and does not stop the reading.
    b.NumeroArquivo = ok ? numero : 0;

    // The previous titles go only now, after the checks, so a file of another bank or beneficiary
    // leaves the list as it was.
    b.ListadeBoletos().Clear();
    // The return's nosso números have 8 digits.
    TamanhoNossoNumeroRestaurado tamanho(b.Banco(), 8);
    const auto& segmentoT = SegmentoT();
    // The title of the last segment T. A segment U has no title of its own here: it completes this
    // one, and a U that comes before the first T is skipped.
    TVorqTitulo* atual = nullptr;
    // The loop runs from 1 to size - 2, which leaves out the first and the last line, the file's
    // header and trailer. With fewer than three lines it does not run at all.
    const int ultimo = int(ARetorno.size()) - 2;
    for (int i = 1; i <= ultimo; ++i) {
        const QString& l = ARetorno[i];
        // The size is tested first because at(13) below needs 14 characters. Position 8 holds the
        // record type, and "3" marks a detail, so batch headers and trailers are passed over.
        if (l.size() < 14 || l.at(7) != QLatin1Char('3'))
            continue;
        if (l.at(13) == QLatin1Char('T')) {
            // The line is parsed before the title is created, so a line that fails to parse adds
            // no empty title to the list.
            const auto valores = segmentoT.Valores(l, i + 1);
            Retorno ctx{this, &b.CriarTituloNaLista()};
            segmentoT.Aplicar(valores, ctx);
            atual = ctx.titulo;
            for (size_t k = 0; k < 4; ++k) {
                // The reasons are handled after Aplicar, since their descriptions depend on the
                // occurrence it stored.
                const QString m = Texto(valores[IndiceMotivosT + k]).trimmed();
                if (m.isEmpty() || m == QLatin1String("00"))
                    continue;
                // A code with a letter is kept here: it goes into the list as written and its
                // description is looked up under 0. The CNAB 400 reader passes over such a code.
                AdicionarMotivo(*this, *atual, m, ComoNumero(m));
            }
        } else if (atual && l.at(13) == QLatin1Char('U')) {
            // Other segments (Y and the like) carry nothing of the title.
            LerSegmentoU240(l, i + 1, *atual);
        }
    }
}

void TVorqBancoItau::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    if (LerTexto(header, 1, 77, 3, "código do banco") != TresDigitos(FNumero))
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString nome = LerTexto(header, 1, 47, 30, "nome da empresa").trimmed();
    const QString agencia = LerTexto(header, 1, 27, 4, "agência").trimmed();
    const QString conta = LerTexto(header, 1, 33, 5, "conta").trimmed();
    const QString digitoConta = LerTexto(header, 1, 38, 1, "dígito da conta");
    const QString numeroArquivo = LerTexto(header, 1, 109, 5, "número do arquivo");
    const QDate dataArquivo = Data(LerCampo(header, 1, D6(95, "data de geração")));
    const QDate dataCredito = Data(LerCampo(header, 1, D6(114, "data do crédito")));

    // The beneficiary's registration comes from the first detail; a return without details
    // (nothing happened to any title) has none, and its agency and account still count.
    const int ultimo = int(ARetorno.size()) - 2;
    int primeiro = -1;
    for (int i = 1; i <= ultimo && primeiro < 0; ++i)
        if (ARetorno[i].startsWith(QLatin1Char('1')))
            primeiro = i;
    bool temInscricao = primeiro > 0;
    bool fisica = false;
    QString documento;
    if (temInscricao) {
        const QString& l = ARetorno[primeiro];
        // Compared as a number, so "01" and "1" both mean a person; anything else counts as a
        // company.
        fisica = LerTexto(l, primeiro + 1, 2, 2, "tipo de inscrição").trimmed().toInt() == 1;
        documento = InscricaoDoRetorno(LerTexto(l, primeiro + 1, 4, 14, "inscrição"), fisica ? pFisica : pJuridica,
                                       b.Cedente().CNPJCPF());
    }

    TVorqCedente& c = b.Cedente();
    if (!b.LeCedenteRetorno) {
        // Compared when there is a detail to take the registration from. A return without details
        // is judged by agency and account alone.
        if (temInscricao && documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        const QString contaCedente = SomenteDigitos(c.Conta());
        // The header has room for five account digits, so a longer account is compared by its end:
        // "0012345" matches "12345". The agency has to match in full.
        if (agencia != SomenteDigitos(c.Agencia()) || conta != contaCedente.right(conta.size()))
            throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }
    // From here on the beneficiary takes the file's data whether or not LeCedenteRetorno is set;
    // the flag decides about the checks above. Without a detail the registration stays as it was.
    if (temInscricao) {
        c.setTipoInscricao(fisica ? pFisica : pJuridica);
        c.setCNPJCPF(documento);
    }
    c.Nome = nome;
    c.setAgencia(agencia);
    // No agency digit is read from the 400 header, so it is set to a fixed zero.
    c.AgenciaDigito = QStringLiteral("0");
    c.setConta(conta);
    c.ContaDigito = digitoConta;

    bool ok = false;
    const int numero = numeroArquivo.toInt(&ok);
    b.NumeroArquivo = ok ? numero : 0;
    b.DataArquivo = dataArquivo;
    b.DataCreditoLanc = dataCredito;

    b.ListadeBoletos().Clear();
    const auto& detalhe = Detalhe400();
    for (int i = 1; i <= ultimo; ++i) {
        const QString& l = ARetorno[i];
        if (!l.startsWith(QLatin1Char('1')))
            continue;
        // As in the 240 reader, the line is parsed before the title enters the list. i + 1 is the
        // line's number in the file, counted from 1.
        const auto valores = detalhe.Valores(l, i + 1);
        Retorno ctx{this, &b.CriarTituloNaLista()};
        detalhe.Aplicar(valores, ctx);
        TVorqTitulo& t = *ctx.titulo;
        // Stored by Aplicar just before. It decides which of the two reason fields applies to this
        // title.
        const TVorqTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
        if (tipo == toRetornoAlegacaoDoSacado || tipo == toRetornoInstrucaoCancelada ||
            tipo == toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente) {
            // One four-digit reason of the payer's claim or of the instruction.
            const QString m = Texto(valores[IndiceMotivo302]);
            // Zero means there is no reason: blanks, "0000" and texts with a letter add nothing.
            if (const int n = ComoNumero(m))
                AdicionarMotivo(*this, t, m, n);
        } else {
            // Up to four reasons of two digits in a row: "03140000" gives 03 and 14, and the two
            // zero pairs are skipped. mid() past the end gives an empty text, so a shorter field
            // needs no test.
            const QString motivos = Texto(valores[IndiceMotivos378]);
            for (int k = 0; k < 4; ++k) {
                const QString m = motivos.mid(k * 2, 2);
                if (const int n = ComoNumero(m))
                    AdicionarMotivo(*this, t, m, n);
            }
        }
    }
}

} // namespace vorq
