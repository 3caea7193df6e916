/*
 * Writes and reads this bank's collection files in the CNAB 400 and CNAB 240 layouts, and works
 * out the check digit and barcode of a slip. Each record layout is a static table built on first
 * use. To write, a generator puts the derived values in a Remessa and the table takes its fields
 * from it; to read, a table hands each parsed field to a title through a Retorno. The header,
 * title and trailer generators must run in that order, because sequence numbers and totals come
 * from the list built so far and from FNumeroRegistro, which the CNAB 240 header resets.
 */
#include "bank_slips/banks/sicoob/vorq_banco_sicoob.h"

#include <QTime>

#include <cmath>

#include "bank_slips/banks/sicoob/sicoob_tabelas.h"
#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/cnab/inscricao_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "platform/text/texto.h"

using namespace zel::cnab;
using namespace zel::cnab::campos;

namespace vorq {

namespace {

// Kept as text because it opens the barcode and the CNAB 240 records, and LerRetorno240 recognises
// a file of this bank by it.
const QString Banco = QStringLiteral("756");

// Round(x), halves to even, on the extended-precision product so that 0.05 x 300000 is 15000.
qint64 Arredondar(long double x)
{
    // nearbyint follows the current rounding mode, which by default is to nearest with halves to
    // even: 2.5 gives 2 and 3.5 gives 4.
    const long double r = std::nearbyint(x);
    // Converting a floating value outside the range of qint64 is undefined, so the limit sits just
    // below 2^63, about 9.22e18. A NaN passes both comparisons as false, which is why isfinite is
    // tested as well.
    if (!std::isfinite(x) || r >= 9.2e18L || r <= -9.2e18L)
        throw EVorqBoleto(QStringLiteral("Valor inválido: %1").arg(double(x)));
    return qint64(r);
}

// The monthly interest rate of the CNAB 400 detail, in ten-thousandths of a percent: the rate at
// which the bank charges, a day, the amount the slip prints (the amount in cents over the title's
// value, 30 days), or 30 times the daily percentage of a title whose interest is one.
qint64 TaxaMoraMensal(const TVorqTitulo& t)
{
    // With mora code "2" the title's interest is already a daily percentage, so its value plays no
    // part: 0.033 x 30 x 10000 is 9900, that is 0.99% a month.
    if (t.CodigoMora() == QLatin1String("2"))
        return Arredondar((long double)t.ValorMoraJuros * 30 * 10000);
    // The title's value is reduced to whole cents before the division, so the rate is worked out
    // on the amount printed and not on a fraction below a cent.
    const qint64 documento = Centavos(Reais(t.ValorDocumento));
    // A title with no value has no rate to express, and the division below would be by zero.
    if (documento <= 0)
        return 0;
    // For a title of 1000.00 with 0.33 a day: 33 cents x 30 x 100 x 10000 / 100000 cents is 9900,
    // again 0.99% a month. The cast comes first so that the whole product is computed in extended
    // precision.
    return Arredondar((long double)Centavos(Reais(t.ValorMoraJuros)) * 30 * 100 * 10000 / documento);
}

// Days from the due date to the protest date: calendar days, or the working days the title counted
// when the record says they are working days. Two digits in both layouts, so a longer term is
// refused rather than cut into another one.
qint64 DiasProtesto(const TVorqTitulo& t, bool uteis = false)
{
    // Either date missing means no protest term, and 0 is returned instead of an error. In the
    // CNAB 240 file the protest code, not this zero, says that there is no protest.
    const QDate venc = t.Vencimento(), protesto = t.DataProtesto();
    if (!protesto.isValid() || !venc.isValid())
        return 0;
    // In calendar days a title due on the 10th and protested on the 15th gives 5. The count has to
    // match the protest code sent beside it, so the caller chooses the unit.
    const qint64 dias = uteis ? t.DiasDeProtesto() : venc.daysTo(protesto);
    // A negative count, from a protest date before the due date, is refused together with the
    // terms too long for the field.
    if (dias < 0 || dias > 99)
        throw EVorqBoleto(QStringLiteral("Título %1: o SICOOB aceita de 0 a 99 dias para protesto (informado: %2).")
                              .arg(t.NumeroDocumento.trimmed())
                              .arg(dias));
    return dias;
}

// The caller passes the three codes because their width depends on the layout: "01", "02", "99" in
// CNAB 400 and "1", "2", "9" in CNAB 240. A kind that is neither of the first two gets the third
// code.
QString Pessoa(TVorqPessoa p, const char* fisica, const char* juridica, const char* outras)
{
    return QString::fromLatin1(p == pFisica ? fisica : p == pJuridica ? juridica : outras);
}

// ---- remittance ---------------------------------------------------------------------------

// What one record is written from: the component and, for a detail, the title with the values
// this bank derives from it.
struct Remessa {
    // The pointers are borrowed for the time it takes to write a record. The CNAB 400 trailer is
    // written with boleto null and the headers with titulo null, so a table may call c() or t()
    // only if its generator sets the matching pointer.
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    qint64 numeroRemessa = 0;
    // In CNAB 400 this is the number of the line in the file; in CNAB 240 it is the number of the
    // segment in the batch.
    qint64 sequencia = 0;
    // Taken once for each header call, so the CNAB 240 file header and batch header carry the same
    // date even around midnight.
    QDateTime agora;
    // Texts already in the code of the layout being written. The same member can hold different
    // codes: a "DM" title has especie "01" in CNAB 400 and "02" in CNAB 240.
    QString ocorrencia, nossoNumero, especie, mensagem, emissao, dataJuros, dataDesconto, codigoProtesto,
        codigoMulta, modalidade;
    // The scale of juros and multa depends on the layout. In CNAB 400 both are ten-thousandths of
    // a percent; in CNAB 240 juros is cents or ten-thousandths of a percent according to the mora
    // code, and multa is hundredths of a percent.
    qint64 parcela = 1, diasProtesto = 0, juros = 0, multa = 0;
    // Stays an invalid date when the title has no fine.
    QDate dataMulta;
    const TVorqCedente& c() const { return boleto->Cedente(); }
    // Dereferences without a check, so it belongs only in the tables of title records.
    const TVorqTitulo& t() const { return *titulo; }
};

using CampoR = Campo<Remessa>;
// Lets the tables list plain getters of an amount: the value returned is wrapped by Reais here, in
// one place, before the field formats it.
template <class F>
CampoR Dinheiro(Formato f, F valor)
{
    return Por(f, [valor](const Remessa& r) -> Valor { return Reais(valor(r)); });
}

// Positions count from 1, and each field starts where the one before it ends: 1 + 11 is 12, 12 + 8
// is 20, and the last field, 395 with 6 digits, closes the record at 400. A field that changes
// width moves the start of those after it. The sequence number is fixed because this is the first
// line of the file.
const Registro<Remessa>& Header400()
{
    static const Registro<Remessa> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), QStringLiteral("01REMESSA01")),
            Const(X(12, 8, "serviço"), QStringLiteral("COBRANÇA")),
            Vazio(20, 7),
            Por(XEsquerda(27, 4, "agência"), [](const Remessa& r) -> Valor { return Digitos(r.c().Agencia()); }),
            Por(SemCorte(XEsquerda(31, 1, "dígito da agência")), [](const Remessa& r) -> Valor { return r.c().AgenciaDigito; }),
            Por(Z(32, 9, "código do cliente"), [](const Remessa& r) -> Valor { return r.c().CodigoCedente.trimmed(); }),
            Vazio(41, 6),
            Por(XEsquerda(47, 30, "nome do cedente"), [](const Remessa& r) -> Valor { return r.c().Nome; }),
            Const(X(77, 18, "banco"), QStringLiteral("756BANCOOBCED")),
            Por(D6(95, "data de gravação"), [](const Remessa& r) -> Valor { return r.agora.date(); }),
            Por(N(101, 7, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Vazio(108, 287),
            Const(N(395, 6, "número sequencial"), QStringLiteral("000001")),
        },
        true);
    return r;
}

// One line for each title. Plain data is read from the title and the beneficiary as the record is
// written, while derived values must already be in the Remessa, where GerarRegistroTransacao400
// puts them. Some values are sent twice: the branch and its digit at 18 and 143, and emissao at
// 106 and 173, so a change to one of them reaches both places.
const Registro<Remessa>& Transacao400()
{
    static const Registro<Remessa> r(
        "detalhe de remessa", 400,
        {
            Const(N(1, 1, "tipo de registro"), QStringLiteral("1")),
            Por(N(2, 2, "tipo de inscrição do cedente"),
                [](const Remessa& r) -> Valor { return QString::fromLatin1(r.c().TipoInscricao() == pJuridica ? "02" : "01"); }),
            Por(XEsquerda(4, 14, "inscrição do cedente"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(r.c()); }),
            Por(Z(18, 4, "agência"), [](const Remessa& r) -> Valor { return Digitos(r.c().Agencia()); }),
            Por(SemCorte(Z(22, 1, "dígito da agência")), [](const Remessa& r) -> Valor { return r.c().AgenciaDigito; }),
            Por(Z(23, 9, "conta e dígito"),
                [](const Remessa& r) -> Valor { return Digitos(r.c().Conta()) + r.c().ContaDigito; }),
            Zerado(32, 6),
            Por(X(38, 25, "controle do participante"), [](const Remessa& r) -> Valor { return r.t().SeuNumero.trimmed(); }),
            Por(Z(63, 12, "nosso número"), [](const Remessa& r) -> Valor { return r.nossoNumero; }),
            Por(N(75, 2, "parcela"), [](const Remessa& r) -> Valor { return r.parcela; }),
            Zerado(77, 2),
            Vazio(79, 7),
            Zerado(86, 16),
            Vazio(102, 4),
            Por(X(106, 1, "emissão"), [](const Remessa& r) -> Valor { return r.emissao; }),
            Por(Z(107, 2, "modalidade"), [](const Remessa& r) -> Valor { return r.c().Modalidade.trimmed(); }),
            Por(N(109, 2, "ocorrência"), [](const Remessa& r) -> Valor { return r.ocorrencia; }),
            Por(X(111, 10, "número do documento"), [](const Remessa& r) -> Valor { return r.t().NumeroDocumento.trimmed(); }),
            Por(D6(121, "vencimento"), [](const Remessa& r) -> Valor { return r.t().Vencimento(); }),
            Dinheiro(V(127, 13, "valor do título"), [](const Remessa& r) { return r.t().ValorDocumento; }),
            Const(N(140, 3, "banco cobrador"), Banco),
            Por(Z(143, 4, "agência cobradora"), [](const Remessa& r) -> Valor { return Digitos(r.c().Agencia()); }),
            Por(SemCorte(XEsquerda(147, 1, "dígito da agência cobradora")), [](const Remessa& r) -> Valor { return r.c().AgenciaDigito; }),
            Por(X(148, 2, "espécie"), [](const Remessa& r) -> Valor { return r.especie; }),
            Por(N(150, 1, "aceite"), [](const Remessa& r) -> Valor { return QString::fromLatin1(r.t().Aceite == atSim ? "1" : "0"); }),
            Por(D6(151, "data de emissão"), [](const Remessa& r) -> Valor { return r.t().DataDocumento; }),
            Por(Z(157, 2, "instrução 1"), [](const Remessa& r) -> Valor { return r.t().Instrucao1.trimmed(); }),
            Por(Z(159, 2, "instrução 2"), [](const Remessa& r) -> Valor { return r.t().Instrucao2.trimmed(); }),
            Por(N(161, 6, "taxa de mora mensal"), [](const Remessa& r) -> Valor { return r.juros; }),
            Por(N(167, 6, "taxa de multa"), [](const Remessa& r) -> Valor { return r.multa; }),
            Por(X(173, 1, "distribuição"), [](const Remessa& r) -> Valor { return r.emissao; }),
            Por(D6(174, "data do desconto"), [](const Remessa& r) -> Valor { return r.t().DataDesconto; }),
            Dinheiro(V(180, 13, "valor do desconto"), [](const Remessa& r) { return r.t().ValorDesconto; }),
            Const(N(193, 1, "moeda"), QStringLiteral("9")),
            Zerado(194, 25),
            Por(N(219, 2, "tipo de inscrição do sacado"),
                [](const Remessa& r) -> Valor { return Pessoa(r.t().Sacado.Pessoa, "01", "02", "99"); }),
            Por(Z(221, 14, "inscrição do sacado"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(r.t()); }),
            Por(X(235, 40, "nome do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.NomeSacado; }),
            Por(X(275, 37, "endereço do sacado"),
                [](const Remessa& r) -> Valor { return r.t().Sacado.Logradouro + QLatin1Char(' ') + r.t().Sacado.Numero; }),
            Por(X(312, 15, "bairro do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.Bairro; }),
            Por(X(327, 8, "CEP do sacado"), [](const Remessa& r) -> Valor { return Digitos(r.t().Sacado.CEP); }),
            Por(X(335, 15, "cidade do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.Cidade; }),
            Por(X(350, 2, "UF do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.UF; }),
            Por(X(352, 40, "mensagem"), [](const Remessa& r) -> Valor { return r.mensagem; }),
            Por(N(392, 2, "dias para protesto"), [](const Remessa& r) -> Valor { return r.diasProtesto; }),
            Vazio(394, 1),
            Sequencial400(),
        },
        true);
    return r;
}

// The only field supplied here is the sequence number. GerarRegistroTrailler400 passes a Remessa
// without component or title, so a field that needs c() cannot be added here unless boleto is set
// there too.
const Registro<Remessa>& Trailer400()
{
    static const Registro<Remessa> r = TrailerPadrao400<Remessa>(Sequencial400());
    return r;
}

// The first fields of every CNAB 240 detail segment.
CampoR Seq240() { return Por(N(9, 5, "número do registro"), [](const Remessa& r) -> Valor { return r.sequencia; }); }
// The same movement code is repeated in the four segments of a title.
CampoR Movimento() { return Por(N(16, 2, "código de movimento"), [](const Remessa& r) -> Valor { return r.ocorrencia; }); }

// LerRetorno240 reads matching positions from the return header. Its branch is the five characters
// from 53, the constant zero plus the four digits written at 54, and its account is the last eight
// of the twelve positions that start at 59, with the digit at 71.
const Registro<Remessa>& HeaderArquivo240()
{
    static const Registro<Remessa> r(
        "header de arquivo", 240,
        {
            Const(N(1, 3, "banco"), Banco),
            Const(N(4, 4, "lote"), QStringLiteral("0000")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("0")),
            Vazio(9, 9),
            Por(N(18, 1, "tipo de inscrição"),
                [](const Remessa& r) -> Valor { return QString::fromLatin1(r.c().TipoInscricao() == pFisica ? "1" : "2"); }),
            Por(Z(19, 14, "inscrição"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(r.c()); }),
            Vazio(33, 20),
            Const(N(53, 1, "zero"), QStringLiteral("0")),
            Por(Z(54, 4, "agência"), [](const Remessa& r) -> Valor { return Digitos(r.c().Agencia()); }),
            Por(SemCorte(ZerosDireita(58, 1, "dígito da agência")), [](const Remessa& r) -> Valor { return r.c().AgenciaDigito; }),
            Por(Z(59, 12, "conta"), [](const Remessa& r) -> Valor { return Digitos(r.c().Conta()); }),
            Por(ZerosDireita(71, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return r.c().ContaDigito; }),
            Vazio(72, 1),
            Por(X(73, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return r.c().Nome; }),
            Const(X(103, 30, "nome do banco"), QStringLiteral("SICOOB")),
            Vazio(133, 10),
            Const(N(143, 1, "remessa"), QStringLiteral("1")),
            Por(D8(144, "data de geração"), [](const Remessa& r) -> Valor { return r.agora.date(); }),
            Por(X(152, 6, "hora de geração"),
                [](const Remessa& r) -> Valor { return r.agora.time().toString(QStringLiteral("hhmmss")); }),
            Const(N(158, 6, "sequência do arquivo"), QStringLiteral("000001")),
            Const(N(164, 3, "versão do layout"), QStringLiteral("087")),
            Const(N(167, 5, "densidade"), QStringLiteral("00000")),
            Vazio(172, 69),
        });
    return r;
}

// The file has a single batch, so this header, the segments and the batch trailer carry the fixed
// number 0001. The registration field is 15 wide here and 14 in the file header, which puts the
// branch, account and name one position further on than there.
const Registro<Remessa>& HeaderLote240()
{
    static const Registro<Remessa> r(
        "header de lote", 240,
        {
            Const(N(1, 3, "banco"), Banco),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("1")),
            Const(X(9, 1, "operação"), QStringLiteral("R")),
            Const(N(10, 2, "serviço"), QStringLiteral("01")),
            Vazio(12, 2),
            Const(N(14, 3, "versão do lote"), QStringLiteral("045")),
            Vazio(17, 1),
            Por(N(18, 1, "tipo de inscrição"),
                [](const Remessa& r) -> Valor { return QString::fromLatin1(r.c().TipoInscricao() == pFisica ? "1" : "2"); }),
            Por(Z(19, 15, "inscrição"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(r.c()); }),
            Vazio(34, 20),
            Const(N(54, 1, "zero"), QStringLiteral("0")),
            Por(Z(55, 4, "agência"), [](const Remessa& r) -> Valor { return Digitos(r.c().Agencia()); }),
            Por(SemCorte(Z(59, 1, "dígito da agência")), [](const Remessa& r) -> Valor { return r.c().AgenciaDigito; }),
            Por(Z(60, 12, "conta"), [](const Remessa& r) -> Valor { return Digitos(r.c().Conta()); }),
            Por(Z(72, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return r.c().ContaDigito; }),
            Vazio(73, 1),
            Por(X(74, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return r.c().Nome; }),
            Vazio(104, 80),
            Por(N(184, 8, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Por(D8(192, "data de gravação"), [](const Remessa& r) -> Valor { return r.agora.date(); }),
            Zerado(200, 8),
            Vazio(208, 33),
        });
    return r;
}

// The first of a title's four segments, with its value, dates, interest, discount and protest. The
// mora code is read from the title itself while the interest amount comes from the Remessa, so
// GerarRegistroTransacao240 has to settle both before this is written.
const Registro<Remessa>& SegmentoP()
{
    static const Registro<Remessa> r(
        "segmento P", 240,
        {
            Const(N(1, 3, "banco"), Banco),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("3")),
            Seq240(),
            Const(X(14, 1, "segmento"), QStringLiteral("P")),
            Vazio(15, 1),
            Movimento(),
            Const(N(18, 1, "zero"), QStringLiteral("0")),
            Por(Z(19, 4, "agência"), [](const Remessa& r) -> Valor { return Digitos(r.c().Agencia()); }),
            Por(SemCorte(Z(23, 1, "dígito da agência")), [](const Remessa& r) -> Valor { return r.c().AgenciaDigito; }),
            Por(Z(24, 12, "conta"), [](const Remessa& r) -> Valor { return Digitos(r.c().Conta()); }),
            Por(Z(36, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return r.c().ContaDigito; }),
            Vazio(37, 1),
            Por(X(38, 20, "nosso número"),
                [](const Remessa& r) -> Valor {
                   // The number is sent only when the beneficiary issues the slip; under the
                   // bank's options the field goes blank.
                   if (r.c().ResponEmissao != tbCliEmite)
                       return QString();
                   // The parts add up to the field's 20 characters: 10 of the number with its
                   // check digit, the constant "01", 2 of modality, and "4" with five blanks.
                   // Number "00000218" with modality "02" gives "000000021801024" and the five
                   // blanks.
                   return ZerosEsquerda(r.nossoNumero, 10, "nosso número") + QStringLiteral("01") +
                          ZerosEsquerda(r.modalidade, 2, "modalidade") +
                          QStringLiteral("4     ");
                }),
            Por(X(58, 1, "carteira"), [](const Remessa& r) -> Valor { return r.t().Carteira(); }),
            Const(N(59, 1, "cadastramento"), QStringLiteral("0")),
            Vazio(60, 1),
            Por(X(61, 1, "emissão do boleto"), [](const Remessa& r) -> Valor { return r.emissao; }),
            Const(N(62, 1, "distribuição"), QStringLiteral("2")),
            Por(X(63, 15, "número do documento"), [](const Remessa& r) -> Valor { return r.t().NumeroDocumento; }),
            Por(D8(78, "vencimento"), [](const Remessa& r) -> Valor { return r.t().Vencimento(); }),
            Dinheiro(V(86, 15, "valor do título"), [](const Remessa& r) { return r.t().ValorDocumento; }),
            Zerado(101, 5),
            Vazio(106, 1),
            Por(X(107, 2, "espécie"), [](const Remessa& r) -> Valor { return r.especie; }),
            Por(X(109, 1, "aceite"), [](const Remessa& r) -> Valor { return QString::fromLatin1(r.t().Aceite == atSim ? "A" : "N"); }),
            Por(D8(110, "data de emissão"), [](const Remessa& r) -> Valor { return r.t().DataDocumento; }),
            Por(X(118, 1, "código de juros"), [](const Remessa& r) -> Valor { return r.t().CodigoMora(); }),
            Por(N(119, 8, "data de juros"), [](const Remessa& r) -> Valor { return r.dataJuros; }),
            Por(N(127, 15, "juros"), [](const Remessa& r) -> Valor { return r.juros; }),
            Por(X(142, 1, "código de desconto"),
                [](const Remessa& r) -> Valor { return TipoDescontoToString(r.t().TipoDesconto); }),
            Por(N(143, 8, "data de desconto"), [](const Remessa& r) -> Valor { return r.dataDesconto; }),
            Dinheiro(V(151, 15, "valor do desconto"),
                     [](const Remessa& r) { return r.t().ValorDesconto > 0 ? r.t().ValorDesconto : 0.0; }),
            Dinheiro(V(166, 15, "valor do IOF"), [](const Remessa& r) { return r.t().ValorIOF; }),
            Dinheiro(V(181, 15, "valor do abatimento"), [](const Remessa& r) { return r.t().ValorAbatimento; }),
            Por(X(196, 25, "uso da empresa"), [](const Remessa& r) -> Valor { return r.t().SeuNumero; }),
            Por(N(221, 1, "código de protesto"), [](const Remessa& r) -> Valor { return r.codigoProtesto; }),
            Por(N(222, 2, "dias para protesto"), [](const Remessa& r) -> Valor { return r.diasProtesto; }),
            Const(N(224, 1, "código de baixa"), QStringLiteral("0")),
            Vazio(225, 3),
            Const(N(228, 2, "moeda"), QStringLiteral("09")),
            Zerado(230, 10),
            Vazio(240, 1),
        });
    return r;
}

// The payer and, if there is one, the guarantor of the title described by the segment P before it.
const Registro<Remessa>& SegmentoQ()
{
    static const Registro<Remessa> r(
        "segmento Q", 240,
        {
            Const(N(1, 3, "banco"), Banco),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("3")),
            Seq240(),
            Const(X(14, 1, "segmento"), QStringLiteral("Q")),
            Vazio(15, 1),
            Movimento(),
            Por(N(18, 1, "tipo de inscrição do sacado"),
                [](const Remessa& r) -> Valor { return Pessoa(r.t().Sacado.Pessoa, "1", "2", "9"); }),
            Por(Z(19, 15, "inscrição do sacado"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(r.t()); }),
            Por(X(34, 40, "nome do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.NomeSacado; }),
            Por(X(74, 40, "endereço do sacado"),
                [](const Remessa& r) -> Valor {
                   // Street, number and complement are joined by single blanks, so an empty number
                   // or complement still leaves its separator in the text.
                   const TVorqSacado& s = r.t().Sacado;
                   return s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento;
                }),
            Por(X(114, 15, "bairro do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.Bairro; }),
            Por(Z(129, 8, "CEP do sacado"), [](const Remessa& r) -> Valor { return Digitos(r.t().Sacado.CEP); }),
            Por(X(137, 15, "cidade do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.Cidade; }),
            Por(X(152, 2, "UF do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.UF; }),
            Por(N(154, 1, "tipo de inscrição do avalista"),
                [](const Remessa& r) -> Valor {
                   // The guarantor's document decides whether there is a guarantor. Pessoa cannot
                   // answer "0", so without this test a title with no guarantor would be sent with
                   // a registration kind and no number.
                   const TVorqSacadoAvalista& a = r.t().Sacado.SacadoAvalista;
                   return a.CNPJCPF.trimmed().isEmpty() ? QStringLiteral("0") : Pessoa(a.Pessoa, "1", "2", "9");
                }),
            Por(Z(155, 15, "inscrição do avalista"),
                [](const Remessa& r) -> Valor { return InscricaoDoAvalista(r.t()); }),
            Por(X(170, 30, "nome do avalista"),
                [](const Remessa& r) -> Valor { return r.t().Sacado.SacadoAvalista.NomeAvalista; }),
            Vazio(200, 10),
            Zerado(210, 3),
            Vazio(213, 28),
        });
    return r;
}

// The first 40 characters of a message line, blank-filled.
QString Linha40(const QStringList& m, int i)
{
    // An index past the end gives 40 blanks. The fixed width is what makes the second message
    // start at position 140 of segment R, however short the first one is.
    return (i < m.size() ? m.at(i) : QString()).left(40).leftJustified(40, QLatin1Char(' '));
}

// Carries the fine and the first two message lines; the other numeric fields are sent as zeros.
// The fine's code, date and value come from the Remessa and have to agree: code "0" goes with an
// unset date and a zero value.
const Registro<Remessa>& SegmentoR()
{
    static const Registro<Remessa> r(
        "segmento R", 240,
        {
            Const(N(1, 3, "banco"), Banco),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("3")),
            Seq240(),
            Const(X(14, 1, "segmento"), QStringLiteral("R")),
            Vazio(15, 1),
            Movimento(),
            Zerado(18, 1),
            Zerado(19, 8),
            Zerado(27, 15),
            Zerado(42, 1),
            Zerado(43, 8),
            Zerado(51, 15),
            Por(N(66, 1, "código da multa"), [](const Remessa& r) -> Valor { return r.codigoMulta; }),
            Por(D8(67, "data da multa"), [](const Remessa& r) -> Valor { return r.dataMulta; }),
            Por(N(75, 15, "valor da multa"), [](const Remessa& r) -> Valor { return r.multa; }),
            Vazio(90, 10),
            Por(X(100, 80, "mensagem"),
                [](const Remessa& r) -> Valor {
                   // Two lines of 40 fill the 80 positions, and from the third on the lines are
                   // not sent. With no messages the field gets an empty text instead of being
                   // composed.
                   const QStringList& m = r.t().Mensagem;
                   return m.isEmpty() ? QString() : Linha40(m, 0) + Linha40(m, 1);
                }),
            Vazio(180, 20),
            Zerado(200, 8),
            Zerado(208, 3),
            Zerado(211, 5),
            Vazio(216, 1),
            Zerado(217, 12),
            Vazio(229, 2),
            Zerado(231, 1),
            Vazio(232, 9),
        });
    return r;
}

// Apart from the sequence number and the movement code this is constant, yet it is written for
// every title: the trailers count four records for each one.
const Registro<Remessa>& SegmentoS()
{
    static const Registro<Remessa> r(
        "segmento S", 240,
        {
            Const(N(1, 3, "banco"), Banco),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("3")),
            Seq240(),
            Const(X(14, 1, "segmento"), QStringLiteral("S")),
            Vazio(15, 1),
            Movimento(),
            Const(N(18, 1, "tipo de impressão"), QStringLiteral("3")),
            Vazio(19, 222),
        });
    return r;
}

// Items counted by the trailers: the header item and one per title.
struct Totais {
    // One item may hold several records: the header item is two lines and a title item is four,
    // joined by line breaks. The trailers turn items into records by that rule.
    qint64 itens = 0;
};

// With 3 titles there are 4 items, so the batch has 4 x 4 - 2 = 14 records: its header, 12
// segments and this trailer. The titles are the items less the header, 3. Adding or dropping a
// segment for a title means changing this formula and the one in the file trailer.
const Registro<Totais>& TrailerLote240()
{
    using zel::cnab::De;
    using zel::cnab::Fixo;
    static const Registro<Totais> r(
        "trailer de lote", 240,
        {
            Fixo<Totais>(N(1, 3, "banco"), Banco),
            Fixo<Totais>(N(4, 4, "lote"), QStringLiteral("0001")),
            Fixo<Totais>(N(8, 1, "tipo de registro"), QStringLiteral("5")),
            Fixo<Totais>(X(9, 9, "brancos"), QString()),
            De<Totais>(N(18, 6, "registros do lote"), [](const Totais& t) -> Valor { return 4 * t.itens - 2; }),
            De<Totais>(N(24, 6, "títulos"), [](const Totais& t) -> Valor { return t.itens - 1; }),
            Fixo<Totais>(N(30, 86, "totais"), QString()),
            Fixo<Totais>(X(116, 125, "brancos"), QString()),
        });
    return r;
}

// The file adds its own header and trailer to the batch, so 3 titles, or 4 items, give 4 x 4 = 16
// records.
const Registro<Totais>& TrailerArquivo240()
{
    static const Registro<Totais> r =
        TrailerArquivoPadrao240<Totais>(Const(N(1, 3, "banco"), Banco), [](const Totais& t) -> Valor { return 4 * t.itens; }, true);
    return r;
}

// ---- returns ------------------------------------------------------------------------------

struct Retorno {
    // The bank object that is reading, used by the field setters to turn occurrence and reason
    // codes into types and texts.
    TVorqBancoob* banco = nullptr;
    // A title that already belongs to the component's list; it must be set before a table is
    // applied.
    TVorqTitulo* titulo = nullptr;
};
using CampoL = CampoLido<Retorno>;

// A code read as a number, 0 when it is not one.
int Codigo(const QString& t)
{
    // " 02" gives 2; blanks, letters, a negative number or one too large for an int give 0.
    // Callers rely on that zero to mean that nothing was informed.
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok && n >= 0 ? n : 0;
}

// Used in two steps by LerRetorno400: the values of a line are parsed first, and only then applied
// to a new title.
const RegistroLido<Retorno>& Detalhe400()
{
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            Para(X(38, 25, "controle do participante"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Para(X(63, 11, "nosso número"), [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Texto(v).right(7)); }),
            Para(X(86, 3, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(X(109, 2, "ocorrência"),
                 [](Retorno& r, const Valor& v) {
                     // A code that is not a number is looked up as 0 instead of stopping the
                     // reading of the file.
                     r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(Codigo(Texto(v)));
                 }),
            Para(D6(111, "data da ocorrência"), [](Retorno& r, const Valor& v) { r.titulo->DataOcorrencia = Data(v); }),
            Para(X(117, 10, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D6(147, "vencimento"),
                 [](Retorno& r, const Valor& v) {
                     // A line without a valid due date leaves the title's own date as it was. The
                     // occurrence date above has no such test and is assigned as read.
                     if (Data(v).isValid())
                         r.titulo->setVencimento(Data(v));
                 }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(D6(176, "data do crédito"),
                 [](Retorno& r, const Valor& v) {
                     // As with the due date, an invalid credit date does not replace what the
                     // title holds.
                     if (Data(v).isValid())
                         r.titulo->DataCredito = Data(v);
                 }),
            Para(V(182, 7, "despesas de cobrança"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(189, 13, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor recebido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros de mora"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(280, 13, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
        });
    return r;
}

// The two lists grow together, so the description at an index always belongs to the reason at the
// same index. The occurrence type is needed because the same number has different texts for a
// refusal, a write-off or a settlement.
void AdicionarMotivo(TVorqBancoob& banco, TVorqTitulo& t, const QString& motivo, TVorqTipoOcorrencia tipo)
{
    t.MotivoRejeicaoComando.append(motivo);
    t.DescricaoMotivoRejeicaoComando.append(banco.CodMotivoRejeicaoToDescricao(tipo, motivo.toInt()));
}

// The segment that begins a title in the return. The reasons entry uses the occurrence type stored
// by the movement code entry, so the movement code has to stay ahead of it in the table. The two
// characters at 214 are used twice, as the settlement code and as the first reason.
const RegistroLido<Retorno>& SegmentoT()
{
    static const RegistroLido<Retorno> r(
        "segmento T", 240,
        {
            Para(X(16, 2, "código de movimento"),
                 [](Retorno& r, const Valor& v) {
                     r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(Codigo(Texto(v)));
                 }),
            Para(X(40, 2, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(X(40, 7, "nosso número"), [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Texto(v)); }),
            Para(X(59, 15, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D8(74, "vencimento"),
                 [](Retorno& r, const Valor& v) {
                     // The due date is replaced only by a valid one.
                     if (Data(v).isValid())
                         r.titulo->setVencimento(Data(v));
                 }),
            Para(V(82, 15, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(X(106, 25, "uso da empresa"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v).trimmed(); }),
            Para(V(199, 15, "tarifa"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(X(214, 2, "código de liquidação"), [](Retorno& r, const Valor& v) { r.titulo->CodigoLiquidacao = Texto(v); }),
            Para(X(214, 10, "motivos"),
                 [](Retorno& r, const Valor& v) {
                     // The ten characters are five reasons of two: "0123000000" gives "01" for k =
                     // 0 and "23" for k = 1, and nothing for the rest.
                     for (int k = 0; k < 5; ++k) {
                         const QString m = Texto(v).mid(k * 2, 2);
                         // Unused slots hold zeros or blanks, which Codigo turns into 0; without
                         // the test each of them would add a reason to the title.
                         if (Codigo(m) != 0)
                             AdicionarMotivo(*r.banco, *r.titulo, m, r.titulo->OcorrenciaOriginal.Tipo);
                     }
                 }),
        });
    return r;
}

// Segment U as this bank fills it: the amount received is the net credit of 93-107.
const RegistroLido<Retorno>& SegmentoU()
{
    // Keeps the date the title has when the field is blank or invalid. The table's lambdas capture
    // this helper by copy because they live in a static object: a reference to this local would
    // dangle once the first call returned.
    auto seData = [](QDate& destino, const Valor& v) {
        if (Data(v).isValid())
            destino = Data(v);
    };
    // These amounts complete the title made by the preceding segment T.
    static const RegistroLido<Retorno> r(
        "segmento U", 240,
        {
            Para(V(18, 15, "juros"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(33, 15, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(48, 15, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(63, 15, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(93, 15, "valor recebido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(108, 15, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(123, 15, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Para(D8(138, "data da ocorrência"), [=](Retorno& r, const Valor& v) { seData(r.titulo->DataOcorrencia, v); }),
            Para(D8(146, "data do crédito"), [=](Retorno& r, const Valor& v) { seData(r.titulo->DataCredito, v); }),
        });
    return r;
}

// The fields have no setters, so the table serves only to parse the line. LerRetorno240 takes the
// movement code by its index, 0, so the order of the two entries matters.
const RegistroLido<Retorno>& SegmentoW()
{
    static const RegistroLido<Retorno> r(
        "segmento W", 240,
        {
            CampoL{N(16, 2, "código de movimento"), {}},
            CampoL{N(29, 2, "motivo"), {}},
        });
    return r;
}

} // namespace

// The widths set here agree with the rest of the class: seven digits of number enter the check
// digit calculation, and eight characters of account are read from both return layouts.
TVorqBancoob::TVorqBancoob(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 756;
    FDigito = 0;
    FNome = QStringLiteral("SICOOB");
    // The seven digits do not include the check digit, which is calculated and appended where a
    // field wants it.
    FTamanhoMaximoNossoNum = 7;
    FTamanhoCarteira = 1;
    FTamanhoConta = 8;
    // Each character is one accepted mora code. GerarRegistroTransacao240 makes the same
    // restriction and refuses any other code.
    FCodigosMoraAceitos = QStringLiteral("012");
}

// Modulo 11 over branch, beneficiary code and number, with the weights 3, 1, 9, 7 repeated from
// left to right. The barcode, the printed number and both remittances use this result, so they
// change together.
QString TVorqBancoob::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    // Zero-filling to 4, 10 and 7 digits makes a key of 21, and the weights depend on position, so
    // a part with another width would shift the weights of those after it. Branch 1, code 19 and
    // number 21 give "000100000000190000021".
    const QString chave = ZerosEsquerda(c.Agencia(), 4, "agência") + ZerosEsquerda(c.CodigoCedente, 10, "código do cedente") +
                          ZerosEsquerda(ATitulo.NossoNumero().trimmed(), 7, "nosso número");
    static const char pesos[] = "319731973197319731973";
    int soma = 0;
    // The limit of 21 keeps the index inside the weights. A character that is not a digit adds
    // nothing but still uses up its weight. The key above gives 1x7 + 1x3 + 9x1 + 2x7 + 1x3 = 36.
    for (int i = 0; i < chave.size() && i < 21; ++i)
        if (zel::texto::EhDigito(chave.at(i)))
            soma += (chave.at(i).unicode() - u'0') * (pesos[i] - '0');
    // 36 leaves remainder 3, so the digit is 11 - 3 = 8. Remainders 0 and 1 would give 11 and 10,
    // which do not fit one digit, and become 0.
    const int digito = 11 - soma % 11;
    return QString::number(digito >= 10 ? 0 : digito);
}

// This and the three methods after it only forward to the shared tables, which gives the readers
// and outside callers the same codes and texts.
QString TVorqBancoob::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return sicoob::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoob::CodOcorrenciaToTipo(int CodOcorrencia) { return sicoob::CodOcorrenciaToTipo(CodOcorrencia); }

QString TVorqBancoob::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return sicoob::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoob::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return sicoob::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

// Number 0000021 gives "0000021-8". GerarRegistroTransacao240 takes this text and removes the
// hyphen, so another separator here would end up in the remittance.
QString TVorqBancoob::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return ATitulo.NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(ATitulo);
}

// Branch and code go as they are stored, without padding; the title has no influence.
QString TVorqBancoob::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    const TVorqCedente& c = Boleto().Cedente();
    return c.Agencia() + QLatin1Char('/') + c.CodigoCedente;
}

// Builds the 43 digits without the check digit, calculates it over them and inserts it, for 44 in
// all. Anything that does not fit the fixed widths ends in an exception and never in a shorter or
// longer code.
QString TVorqBancoob::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const QString carteira = ATitulo.Carteira().trimmed();
    if (carteira != QLatin1String("1") && carteira != QLatin1String("3"))
        throw EVorqBoleto(QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
    const TVorqCedente& c = Boleto().Cedente();
    // A title with no instalment set counts as the first, the same rule the CNAB 400 detail uses.
    const int parcela = std::max(ATitulo.Parcela(), 1);
    const qint64 cents = CentavosCodigoBarras(ATitulo);

    // The bank's free part with the wallet and branch left out: 2 + 7 + 8 + 3 = 20 digits, the 8
    // being the number followed by its check digit. Modality 1, code 19, number 0000021 and
    // instalment 1 give "01", "0000019", "00000218" and "001".
    const QString livre = ZerosEsquerda(c.Modalidade.trimmed(), 2, "modalidade") +
                          ZerosEsquerda(c.CodigoCedente.trimmed(), 7, "código do cedente") +
                          ZerosEsquerda(ATitulo.NossoNumero() + CalcularDigitoVerificador(ATitulo), 8, "nosso número") +
                          QStringLiteral("%1").arg(parcela, 3, 10, QLatin1Char('0'));
    // Bank 3, currency 1, due date factor 4, amount 10, wallet 1, branch 4 and the 20 above make
    // 43. The width given to arg is a minimum, so an amount above ten digits is not cut; it
    // lengthens the body and is caught by the size test.
    const QString corpo = Banco + QLatin1Char('9') + FatorVencimento(ATitulo.Vencimento()) +
                          QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) + ZerosEsquerda(carteira, 1, "carteira") +
                          ZerosEsquerda(Digitos(c.Agencia()), 4, "agência") + livre;
    // A modality, code or instalment outside the bank's widths would give a code the banks
    // refuse: better no slip than a slip nobody can pay.
    bool digitos = corpo.size() == 43;
    // Size alone is not enough, since a letter in the number or the code would keep the length
    // right. Instalment 1000 shows the other case: four digits where three fit make 44, and the
    // size test fails.
    for (QChar ch : corpo)
        digitos = digitos && zel::texto::EhDigito(ch);
    if (!digitos)
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: modalidade, código do "
                                         "cedente, nosso número ou parcela fora do formato do banco %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    // The general check digit is the fifth character, after the bank and the currency digit.
    return corpo.left(4) + DigitoCodigoBarras(corpo) + corpo.mid(4);
}

// Leaves titulo null, as the header table reads only the beneficiary, the remittance number and
// the clock.
void TVorqBancoob::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.numeroRemessa = NumeroRemessa;
    r.agora = QDateTime::currentDateTime();
    ARemessa.append(Header400().Escrever(r));
}

void TVorqBancoob::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    // Only a blank wallet is refused here; the limit to "1" or "3" belongs to the barcode.
    if (ATitulo.Carteira().trimmed().isEmpty())
        throw EVorqBoleto(QStringLiteral("Carteira Inválida.\r\n"));
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    // Number and check digit run together without a hyphen: 0000021 goes as "00000218".
    r.nossoNumero = ATitulo.NossoNumero() + CalcularDigitoVerificador(ATitulo);
    const QString e = ATitulo.EspecieDoc.trimmed();
    static const std::pair<const char*, const char*> especies[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
    };
    // The title's own text is the starting value, so a kind that is not in the list is sent as it
    // was given, which lets a caller supply the bank's code directly.
    r.especie = ATitulo.EspecieDoc;
    for (const auto& [sigla, codigo] : especies)
        if (e == QLatin1String(sigla))
            r.especie = QLatin1String(codigo);
    // The lines are trimmed and run together with nothing between them, and share the single
    // 40-character field.
    for (const QString& l : ATitulo.Mensagem)
        r.mensagem += l.trimmed();
    // The cut can fall just after a blank, hence the second trim.
    r.mensagem = r.mensagem.left(40).trimmed();
    r.parcela = std::max(ATitulo.Parcela(), 1);
    // This layout has two codes, so the bank options that CNAB 240 tells apart all become "1".
    r.emissao = r.c().ResponEmissao == tbCliEmite ? QStringLiteral("2") : QStringLiteral("1");
    r.ocorrencia = sicoob::CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo, c400);
    r.juros = TaxaMoraMensal(ATitulo);
    // A fine of 2% is sent as 20000; the same fine is 200 in CNAB 240.
    r.multa = Arredondar((long double)ATitulo.PercentualMulta * 10000);
    // Calendar days, as this record has no field to say that the days are working days.
    r.diasProtesto = DiasProtesto(ATitulo);
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Transacao400().Escrever(r));
}

void TVorqBancoob::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Remessa r;
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(r));
}

// Returns file header and batch header as one text, to be a single item of the remittance, which
// is what the trailer totals assume.
QString TVorqBancoob::GerarRegistroHeader240(int NumeroRemessa)
{
    // Segment numbers restart with each file, so the first title gets 1 to 4. Without the reset a
    // second remittance from the same object would go on from the last number of the first.
    FNumeroRegistro = 0;
    Remessa r;
    r.boleto = &Boleto();
    r.numeroRemessa = NumeroRemessa;
    r.agora = QDateTime::currentDateTime();
    return HeaderArquivo240().Escrever(r) + QStringLiteral("\r\n") + HeaderLote240().Escrever(r);
}

QString TVorqBancoob::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    // The list owns its titles as modifiable objects; the base operation only sees them const.
    TVorqTitulo& titulo = const_cast<TVorqTitulo&>(ATitulo);
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    r.ocorrencia = sicoob::CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo, c240);
    // The printed form without its hyphen, that is, the number followed by the check digit.
    r.nossoNumero = MontarCampoNossoNumero(ATitulo).remove(QLatin1Char('-'));
    // Here each of the three bank options has a code of its own.
    switch (r.c().ResponEmissao) {
    case tbCliEmite: r.emissao = QStringLiteral("2"); break;
    case tbBancoEmite: r.emissao = QStringLiteral("1"); break;
    case tbBancoReemite: r.emissao = QStringLiteral("3"); break;
    case tbBancoNaoReemite: r.emissao = QStringLiteral("4"); break;
    }
    // A beneficiary with no modality is sent as "02". This default serves the number field of
    // segment P only; the barcode uses the beneficiary's own value.
    r.modalidade = r.c().Modalidade.trimmed().isEmpty() ? QStringLiteral("02") : r.c().Modalidade;
    // These codes are not those of CNAB 400, where "DM" is "01". Other kinds pass unchanged.
    r.especie = ATitulo.EspecieDoc == QLatin1String("DM")    ? QStringLiteral("02")
                : ATitulo.EspecieDoc == QLatin1String("DMI") ? QStringLiteral("03")
                                                             : ATitulo.EspecieDoc;
    // Eight zeros stand for no date. Interest and discount dates are sent only with an amount
    // above zero and a valid date, so a date left on a title without interest does not reach the
    // bank.
    const QString zeros8 = QStringLiteral("00000000");
    r.dataJuros = ATitulo.ValorMoraJuros > 0 && ATitulo.DataMoraJuros.isValid()
                      ? ATitulo.DataMoraJuros.toString(QStringLiteral("ddMMyyyy"))
                      : zeros8;
    r.dataDesconto = ATitulo.ValorDesconto > 0 && ATitulo.DataDesconto.isValid()
                         ? ATitulo.DataDesconto.toString(QStringLiteral("ddMMyyyy"))
                         : zeros8;
    // Code "1" means calendar days, "2" working days and "3" no protest, with the days left at
    // zero. The same flag picks the code and the way of counting, so the two cannot disagree.
    if (ATitulo.DataProtesto().isValid()) {
        const bool uteis = ATitulo.TipoDiasProtesto() == diUteis;
        r.diasProtesto = DiasProtesto(ATitulo, uteis);
        r.codigoProtesto = uteis ? QStringLiteral("2") : QStringLiteral("1");
    } else {
        r.codigoProtesto = QStringLiteral("3");
    }

    // An empty code is filled in on the title itself, because segment P reads it from there; it
    // stays on the title after the call. A positive amount becomes "1" and zero becomes "0", while
    // a negative one leaves the code empty and is refused below.
    if (ATitulo.CodigoMora().isEmpty()) {
        if (ATitulo.ValorMoraJuros > 0)
            titulo.setCodigoMora(QStringLiteral("1"));
        else if (ATitulo.ValorMoraJuros == 0)
            titulo.setCodigoMora(QStringLiteral("0"));
    }
    // Read only now, so that a code filled in above is the one tested.
    const QString mora = ATitulo.CodigoMora();
    // Code "0" clears the interest whatever amount the title holds. With "1" the field is in
    // cents, 0.33 going as 33; with "2" it is a percentage with four decimals, 0.033 going as 330.
    if (mora == QLatin1String("0"))
        r.juros = 0;
    else if (mora == QLatin1String("1"))
        r.juros = Centavos(Reais(ATitulo.ValorMoraJuros));
    else if (mora == QLatin1String("2"))
        r.juros = Arredondar((long double)ATitulo.ValorMoraJuros * 10000);
    else // the layout has one digit, meaning 0, 1 or 2; anything else would be sent as another code
        throw EVorqBoleto(QStringLiteral("Título %1: código de mora \"%2\" inválido para o SICOOB; utilize 0, 1 ou 2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), mora));

    // The fine is always sent as a percentage, code "2", with two decimals: 2% goes as 200.
    // Without a fine the code is "0", and the value and date keep their initial state.
    if (ATitulo.PercentualMulta > 0) {
        r.codigoMulta = QStringLiteral("2");
        r.multa = Arredondar((long double)ATitulo.PercentualMulta * 100);
        r.dataMulta = ATitulo.DataInicioMulta();
    } else {
        r.codigoMulta = QStringLiteral("0");
    }

    // Built first, numbered after: a segment that fails leaves the counter as it was.
    QStringList segmentos;
    qint64 seq = FNumeroRegistro;
    // The order of the records in the file. Each segment takes the next number, so the second
    // title of a batch gets 5 to 8. A segment added to this list also changes the totals of both
    // trailers.
    for (const Registro<Remessa>* reg : {&SegmentoP(), &SegmentoQ(), &SegmentoR(), &SegmentoS()}) {
        r.sequencia = ++seq;
        segmentos.append(reg->Escrever(r));
    }
    // Stored only once the four segments exist, so a title that raised an exception leaves no gap
    // in the numbering.
    FNumeroRegistro = seq;
    // One text, and so one item of the remittance, for each title.
    return segmentos.join(QStringLiteral("\r\n"));
}

// The list must hold the header item and the titles and nothing else at this point, because its
// size is the base of the totals. Batch trailer and file trailer are returned as one text.
QString TVorqBancoob::GerarRegistroTrailler240(QStringList& ARemessa)
{
    Totais t;
    t.itens = ARemessa.size();
    return TrailerLote240().Escrever(t) + QStringLiteral("\r\n") + TrailerArquivo240().Escrever(t);
}

void TVorqBancoob::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    // value(0) gives an empty text for an empty list, so an empty file fails the test below and is
    // refused instead of being read out of bounds.
    const QString& header = ARetorno.value(0);
    if (!header.startsWith(QLatin1String("02RETORNO")))
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    // The header fields are read into locals first, so an exception while parsing them leaves the
    // component as it was.
    const QString nome = LerTexto(header, 1, 32, 8, "nome do cedente").trimmed();
    const QDate dataArquivo = Data(LerCampo(header, 1, D6(95, "data de gravação")));
    const int numeroArquivo = Codigo(LerTexto(header, 1, 101, 7, "número do arquivo"));

    QDate dataCredito;
    if (ARetorno.size() > 1) {
        const QString& l = ARetorno.at(1);
        dataCredito = Data(LerCampo(l, 2, D6(111, "data do crédito")));
        if (b.LeCedenteRetorno) {
            // The registration kind first: the document is checked as a CPF or a CNPJ by it.
            const QString tipo = LerTexto(l, 2, 2, 2, "tipo de inscrição");
            // Either "01" or "11" marks an individual; another code is taken as a company.
            const bool fisica = tipo == QLatin1String("01") || tipo == QLatin1String("11");
            TVorqCedente& c = b.Cedente();
            const QString documento =
                InscricaoDoRetorno(LerTexto(l, 2, 4, 14, "inscrição do cedente"), fisica ? pFisica : pJuridica, c.CNPJCPF());
            const QString agencia = LerTexto(l, 2, 18, 4, "agência").trimmed();
            const QString agenciaDigito = LerTexto(l, 2, 22, 1, "dígito da agência").trimmed();
            const QString conta = LerTexto(l, 2, 23, 8, "conta").trimmed();
            const QString contaDigito = LerTexto(l, 2, 31, 1, "dígito da conta").trimmed();
            // The beneficiary is changed only after its fields have been read from the line, so a
            // line that fails cannot leave it half replaced.
            c.Nome = nome;
            c.setTipoInscricao(fisica ? pFisica : pJuridica);
            c.setCNPJCPF(documento);
            c.setAgencia(agencia);
            c.AgenciaDigito = agenciaDigito;
            c.setConta(conta);
            c.ContaDigito = contaDigito;
        }
    }
    b.DataArquivo = dataArquivo;
    b.NumeroArquivo = numeroArquivo;
    b.DataCreditoLanc = dataCredito;

    // Cleared only after the header has been accepted: a file of another bank leaves the current
    // titles in place.
    b.ListadeBoletos().Clear();
    // With fewer than three lines there is nothing between header and trailer, and the list stays
    // empty.
    if (ARetorno.size() < 3)
        return;
    const auto& detalhe = Detalhe400();
    // Skips the first and last lines, the header and the trailer.
    for (int i = 1; i < ARetorno.size() - 1; ++i) {
        const QString& l = ARetorno[i];
        if (!l.startsWith(QLatin1Char('1')))
            continue;
        // Parsed before the title is created, so a line that fails adds no empty title to the
        // list. The index is passed as i + 1 to count lines from 1.
        const auto valores = detalhe.Valores(l, i + 1);
        Retorno ctx{this, &b.CriarTituloNaLista()};
        detalhe.Aplicar(valores, ctx);
    }
}

// Reads file header and batch header, checks the beneficiary or adopts the one in the file, and
// only then replaces the titles. In the loop a segment T makes a title, and the U and W segments
// that follow complete it.
void TVorqBancoob::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    // An empty list gives an empty header here too, and is refused.
    if (!header.startsWith(Banco))
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString nome = LerTexto(header, 1, 73, 30, "nome da empresa").trimmed();
    const QString agencia = LerTexto(header, 1, 53, 5, "agência").trimmed();
    const QString conta = LerTexto(header, 1, 63, 8, "conta").trimmed();
    const QString contaDigito = LerTexto(header, 1, 71, 1, "dígito da conta");
    const int numeroArquivo = Codigo(LerTexto(header, 1, 158, 6, "número do arquivo"));
    const QDate dataArquivo = Data(LerCampo(header, 1, D8(144, "data de geração")));

    const QString lote = ARetorno.value(1);
    TVorqCedente& c = b.Cedente();
    const QString tipoInscricao = LerTexto(lote, 2, 18, 1, "tipo de inscrição");
    // A beneficiary taken from the file takes the file's registration kind, and its document.
    const bool juridica = tipoInscricao != QLatin1String("1");
    // The field is 15 wide and a CNPJ has 14 digits, so the last 14 are kept and the filling zero
    // on the left is dropped.
    const QString documento = InscricaoDoRetorno(LerTexto(lote, 2, 19, 15, "inscrição").trimmed().right(14),
                                                 juridica ? pJuridica : pFisica, c.CNPJCPF());
    QDate dataCredito;
    // Looks at the first six digits before parsing: zeros or blanks mean that the file gives no
    // credit date, and the date stays null.
    if (Codigo(LerTexto(lote, 2, 200, 6, "data do crédito")) != 0)
        dataCredito = Data(LerCampo(lote, 2, D8(200, "data do crédito")));

    // When the beneficiary is not to be taken from the file, the file must belong to the one
    // configured: document, branch and account are compared in turn, and the first difference
    // stops the reading with the component's data and titles untouched.
    if (!b.LeCedenteRetorno) {
        if (documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        const qint64 agenciaArquivo = LerInteiro(header, 1, 53, 5, "agência");
        const QString agenciaCedente = Digitos(c.Agencia());
        // Compared as numbers, so "00123" in the file matches a configured 123. An empty branch is
        // refused separately because it would convert to 0 and match a file whose branch is zero.
        if (agenciaCedente.isEmpty() || agenciaArquivo != agenciaCedente.toLongLong())
            throw EVorqBoleto(QStringLiteral("Agencia do arquivo %1 inválida, config %2").arg(agencia, agenciaCedente));
        const QString contaCedente = Digitos(c.Conta()) + c.ContaDigito;
        // Unlike the branch, the account is compared as text with its digit appended, so leading
        // zeros count.
        if (conta + contaDigito != contaCedente)
            throw EVorqBoleto(QStringLiteral("Conta do arquivo %1 inválida, config %2").arg(conta + contaDigito, contaCedente));
    } else {
        c.Nome = nome;
        c.setTipoInscricao(juridica ? pJuridica : pFisica);
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        // The beneficiary code is replaced too, by the account followed by its digit.
        c.CodigoCedente = conta + contaDigito;
    }
    b.NumeroArquivo = numeroArquivo;
    b.DataArquivo = dataArquivo;
    b.DataCreditoLanc = dataCredito;

    // Reached only after the checks above, so a refused file does not empty the list.
    b.ListadeBoletos().Clear();
    // The title made by the last segment T, null until there is one. The list owns it.
    TVorqTitulo* atual = nullptr;
    for (int i = 1; i < ARetorno.size() - 1; ++i) {
        const QString& l = ARetorno[i];
        // The segment letter is at position 14, index 13. A shorter line gives a null character,
        // which matches no segment and is passed over.
        const QChar segmento = l.size() >= 14 ? l.at(13) : QChar();
        if (segmento == QLatin1Char('T')) {
            // Values first, title second, as in the CNAB 400 reader: a bad segment T does not
            // leave an empty title behind.
            const auto valores = SegmentoT().Valores(l, i + 1);
            Retorno ctx{this, &b.CriarTituloNaLista()};
            SegmentoT().Aplicar(valores, ctx);
            atual = ctx.titulo;
        } else if (!atual) {
            // A segment that comes before the first T has no title to complete.
            continue;
        } else if (segmento == QLatin1Char('U')) {
            Retorno ctx{this, atual};
            SegmentoU().Ler(l, i + 1, ctx);
        } else if (segmento == QLatin1Char('W')) {
            const auto valores = SegmentoW().Valores(l, i + 1);
            // The reason is described by the movement code of the W line itself, not by the
            // occurrence that segment T stored in the title.
            const TVorqTipoOcorrencia tipo = CodOcorrenciaToTipo(int(Inteiro(valores[0])));
            // The reason is read again as text, the form the title's list keeps, and joins those
            // that segment T may have added.
            AdicionarMotivo(*this, *atual, LerTexto(l, i + 1, 29, 2), tipo);
        }
    }
}

} // namespace vorq
