/*
 * Writes this bank's CNAB 400 and 240 remittance files, reads its return files, and builds the
 * nosso número, its check digit and the bar code. Each record is a static list of fields with
 * positions; to write a line, a method fills a Remessa or Totais and passes it to the record's
 * Escrever. The readers check the header, clear the title list, and then let each record's fields
 * fill new titles through a Retorno. In the 240 layout the calls must run header, titles, trailer,
 * because fValorTotalDocs is zeroed, added to and written out in that order. Line numbers and
 * title counts come from what is already in the list of lines or titles, so each method depends on
 * how the earlier ones appended.
 */
#include "bank_slips/banks/cecred/vorq_banco_cecred.h"

#include <QDateTime>

#include <cmath>

#include "bank_slips/banks/cecred/cecred_tabelas.h"
#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/cnab/inscricao_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "platform/text/texto.h"

using namespace zel::cnab;
using namespace zel::cnab::campos;

namespace vorq {

namespace {

// The text form of FNumero (85), with the leading zero that the three-digit bank field needs. It
// opens the 240 records and the bar code.
const QString Banco = QStringLiteral("085");

// The number of a text: its digits read as an integer, 0 when there are none.
qint64 NumeroDe(const QString& t)
{
    const QString d = Digitos(t);
    bool ok = false;
    const qint64 n = d.toLongLong(&ok);
    // Digits too large for 64 bits also end as 0, so this suits fields where zeros are acceptable.
    // NumeroObrigatorio is the one that refuses.
    return ok ? n : 0;
}

// The digits of a text as a number, for the parts of the nosso número that must have them.
qint64 NumeroObrigatorio(const QString& t, const char* campo)
{
    const QString d = Digitos(t);
    bool ok = false;
    const qint64 n = d.toLongLong(&ok);
    // Fails on a text without digits and on one too large for 64 bits. Throwing here keeps a
    // missing account or title number from turning into a nosso número of zeros.
    if (!ok)
        throw EVorqBoleto(QStringLiteral("%1 \"%2\" não é um número válido.").arg(QString::fromUtf8(campo), t));
    return n;
}

// The account's digit after the account, as the nosso número and the bar code carry them: one
// position, so a longer digit is refused rather than shift the account.
QString DigitoConta(const TVorqCedente& c) { return NoLugar(Digitos(c.ContaDigito), 1, "dígito da conta"); }

// Account and digit in 8 digits followed by the title's number in 9: the 17-digit nosso número.
QString NossoNumero17(const TVorqCedente& c, const TVorqTitulo& t)
{
    // Account and digit are joined before they are read as one number, which drops extra leading
    // zeros. Account 12345 with digit 6 and title number 789 give "00123456" and "000000789", so
    // the result is "00123456000000789".
    const qint64 conta = NumeroObrigatorio(c.Conta() + DigitoConta(c), "Conta");
    const qint64 nosso = NumeroObrigatorio(t.NossoNumero(), "Nosso número");
    return ZerosEsquerda(QString::number(conta), 8, "conta") + ZerosEsquerda(QString::number(nosso), 9, "nosso número");
}

// Days from the due date to a later protest date; two digits in both layouts, so a longer term is
// refused rather than cut into another one.
qint64 DiasProtesto(const TVorqTitulo& t)
{
    // Counts calendar days: due on 10 March and protested on 15 March gives 5. Both callers first
    // ask ProtestoDepoisDoVencimento, so the count is at least 1 and only the upper limit is
    // checked.
    const qint64 dias = t.Vencimento().daysTo(t.DataProtesto());
    if (dias > 99)
        throw EVorqBoleto(QStringLiteral("Título %1: o Banco Cecred aceita no máximo 99 dias para protesto (informado: %2).")
                              .arg(t.NumeroDocumento.trimmed())
                              .arg(dias));
    return dias;
}

// Both dates must be set and the protest must fall strictly later. A protest on the due date
// itself counts as no protest term.
bool ProtestoDepoisDoVencimento(const TVorqTitulo& t)
{
    return t.DataProtesto().isValid() && t.Vencimento().isValid() && t.DataProtesto() > t.Vencimento();
}

// Picks a when the condition holds and b otherwise. It is meant for short ASCII codes, as the text
// is read as Latin-1.
QString Dois(const char* a, const char* b, bool primeiro) { return QString::fromLatin1(primeiro ? a : b); }

// ---- remittance ---------------------------------------------------------------------------

struct Remessa {
    // The context that the fields of a remittance record read from. Both pointers are borrowed and
    // need to last only for one Escrever. The headers leave titulo null and the 400 trailer leaves
    // both null, so a field in those records must not call t(), nor c() in the trailer.
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    qint64 numeroRemessa = 0;
    // The line number within the file in the 400 layout, and the number of the segment within the
    // lot in the 240 layout. It must be set before each record is written.
    qint64 sequencia = 0;
    QDateTime agora;
    // Values worked out per title before writing, since they depend on several fields or can be
    // refused. Those left empty reach the record as empty text.
    QString ocorrencia, nossoNumero, instrucao, diasProtesto, caracteristica;
    // The protest term for the 240 layout, where none is 0. The 400 layout uses the text
    // diasProtesto instead, so that none stays empty.
    qint64 protesto = 0;
    const TVorqCedente& c() const { return boleto->Cedente(); }
    const TVorqTitulo& t() const { return *titulo; }
};

using CampoR = Campo<Remessa>;
// Wraps a getter that returns an amount as a double into a field that converts it with Reais. The
// getter is captured by copy because the field lives on in a static record after this call ends.
template <class F>
CampoR Dinheiro(Formato f, F valor)
{
    return Por(f, [valor](const Remessa& r) -> Valor { return Reais(valor(r)); });
}

// Built on the first call and then shared by later ones, so the field functions must take what
// varies from the Remessa and keep nothing themselves.
const Registro<Remessa>& Header400()
{
    // Positions start at 1 and are followed by a length: N(27, 4) covers 27 to 30, and the next
    // field starts at 31. The fields run without a gap to 400, so changing one length means moving
    // the fields after it.
    static const Registro<Remessa> r(
        "header de remessa", 400,
        {
            Const(X(1, 19, "identificação do arquivo"), QStringLiteral("01REMESSA01COBRANCA")),
            Vazio(20, 7),
            Por(N(27, 4, "agência"), [](const Remessa& r) -> Valor { return NumeroDe(r.c().Agencia()); }),
            Por(X(31, 1, "dígito da agência"), [](const Remessa& r) -> Valor { return r.c().AgenciaDigito; }),
            Por(N(32, 8, "conta"), [](const Remessa& r) -> Valor { return NumeroDe(r.c().Conta()); }),
            Por(X(40, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return r.c().ContaDigito; }),
            Zerado(41, 6),
            Por(X(47, 30, "nome do cedente"), [](const Remessa& r) -> Valor { return r.c().Nome; }),
            Const(X(77, 18, "banco"), QStringLiteral("085CECRED")),
            Por(D6(95, "data de gravação"), [](const Remessa& r) -> Valor { return r.agora.date(); }),
            Por(N(101, 7, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Vazio(108, 22),
            Por(N(130, 7, "convênio"), [](const Remessa& r) -> Valor { return NumeroDe(r.c().Convenio); }),
            Vazio(137, 258),
            Const(N(395, 6, "número sequencial"), QStringLiteral("000001")),
        },
        true);
    return r;
}

// The main line of a title. Occurrence, nosso número, instruction, protest days and characteristic
// are read ready-made from the Remessa, where GerarRegistroTransacao400 puts them; the other
// fields come straight from the title or the account holder.
const Registro<Remessa>& Transacao400()
{
    static const Registro<Remessa> r(
        "detalhe de remessa", 400,
        {
            Const(N(1, 1, "tipo de registro"), QStringLiteral("7")),
            Por(N(2, 2, "tipo de inscrição do cedente"),
                [](const Remessa& r) -> Valor { return Dois("01", "02", r.c().TipoInscricao() == pFisica); }),
            Por(Z(4, 14, "inscrição do cedente"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(r.c()); }),
            Por(N(18, 4, "agência"), [](const Remessa& r) -> Valor { return NumeroDe(r.c().Agencia()); }),
            Por(X(22, 1, "dígito da agência"), [](const Remessa& r) -> Valor { return r.c().AgenciaDigito; }),
            Por(N(23, 8, "conta"), [](const Remessa& r) -> Valor { return NumeroDe(r.c().Conta()); }),
            Por(X(31, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return r.c().ContaDigito; }),
            Por(Z(32, 7, "convênio"), [](const Remessa& r) -> Valor { return Digitos(r.c().Convenio); }),
            Por(X(39, 25, "controle do participante"), [](const Remessa& r) -> Valor { return r.t().SeuNumero; }),
            Por(Z(64, 17, "nosso número"), [](const Remessa& r) -> Valor { return r.nossoNumero; }),
            Zerado(81, 4),
            Vazio(85, 7),
            Por(N(92, 3, "modalidade"), [](const Remessa& r) -> Valor { return NumeroDe(r.c().Modalidade.trimmed()); }),
            Zerado(95, 7),
            Por(X(102, 5, "característica"), [](const Remessa& r) -> Valor { return r.caracteristica; }),
            Por(X(107, 2, "carteira"), [](const Remessa& r) -> Valor { return r.t().Carteira(); }),
            Por(N(109, 2, "ocorrência"), [](const Remessa& r) -> Valor { return r.ocorrencia; }),
            Por(X(111, 10, "número do documento"), [](const Remessa& r) -> Valor { return r.t().NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Remessa& r) -> Valor { return r.t().Vencimento(); }),
            Dinheiro(V(127, 13, "valor do título"), [](const Remessa& r) { return r.t().ValorDocumento; }),
            Const(N(140, 3, "banco"), Banco),
            Zerado(143, 4),
            Vazio(147, 1),
            Por(Z(148, 2, "espécie"),
                [](const Remessa& r) -> Valor {
                   // Translates the letter code of the title's kind. It matches exactly, so "DS"
                   // gives "12", while a lower-case code or one already in digits falls through to
                   // "00".
                   static const std::pair<const char*, const char*> especies[] = {
                       {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"},
                   };
                   for (const auto& [sigla, codigo] : especies)
                       if (r.t().EspecieDoc == QLatin1String(sigla))
                           return QString::fromLatin1(codigo);
                   return QStringLiteral("00");
                }),
            Por(X(150, 1, "aceite"), [](const Remessa& r) -> Valor { return Dois("A", "N", r.t().Aceite == atSim); }),
            Por(D6(151, "data de emissão"), [](const Remessa& r) -> Valor { return r.t().DataDocumento; }),
            Por(Z(157, 4, "instrução"), [](const Remessa& r) -> Valor { return r.instrucao; }),
            Dinheiro(V(161, 13, "juros de mora"), [](const Remessa& r) { return r.t().ValorMoraJuros; }),
            Zerado(174, 6),
            Dinheiro(V(180, 13, "valor do desconto"), [](const Remessa& r) { return r.t().ValorDesconto; }),
            Zerado(193, 13),
            Dinheiro(V(206, 13, "valor do abatimento"), [](const Remessa& r) { return r.t().ValorAbatimento; }),
            Por(N(219, 2, "tipo de inscrição do sacado"),
                [](const Remessa& r) -> Valor {
                   // A payer who is neither a person nor a company is sent as "00". Segment Q of
                   // the 240 layout has no such third value.
                   const TVorqPessoa p = r.t().Sacado.Pessoa;
                   return QString::fromLatin1(p == pFisica ? "01" : p == pJuridica ? "02" : "00");
                }),
            Por(Z(221, 14, "inscrição do sacado"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(r.t()); }),
            Por(X(235, 37, "nome do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.NomeSacado; }),
            Vazio(272, 3),
            Por(X(275, 40, "endereço do sacado"),
                [](const Remessa& r) -> Valor {
                   // Street and number are trimmed before joining, so "Rua A " and " 12" give "Rua
                   // A, 12".
                   return r.t().Sacado.Logradouro.trimmed() + QStringLiteral(", ") + r.t().Sacado.Numero.trimmed();
                }),
            Por(X(315, 12, "bairro do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.Bairro.trimmed(); }),
            Por(XEsquerda(327, 8, "CEP do sacado"), [](const Remessa& r) -> Valor { return Digitos(r.t().Sacado.CEP); }),
            Por(X(335, 15, "cidade do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.Cidade.trimmed(); }),
            Por(X(350, 2, "UF do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.UF; }),
            Por(X(352, 40, "mensagem"),
                [](const Remessa& r) -> Valor { return r.t().Mensagem.isEmpty() ? QString() : r.t().Mensagem.first(); }),
            Por(XEsquerda(392, 2, "dias para protesto"), [](const Remessa& r) -> Valor { return r.diasProtesto; }),
            Vazio(394, 1),
            Sequencial400(),
        },
        true);
    return r;
}

// The second line of each title in the 400 layout, written even when there is no fine. The code
// then tells the cases apart: "2" for a percentage above zero, "9" otherwise.
const Registro<Remessa>& Multa400()
{
    static const Registro<Remessa> r(
        "multa", 400,
        {
            Const(N(1, 1, "tipo de registro"), QStringLiteral("5")),
            Const(N(2, 2, "tipo de informação"), QStringLiteral("99")),
            Por(N(4, 1, "código da multa"), [](const Remessa& r) -> Valor { return Dois("2", "9", r.t().PercentualMulta > 0); }),
            Por(D6(5, "data da multa"), [](const Remessa& r) -> Valor { return r.t().DataInicioMultaSeHouver(); }),
            Por(N(11, 12, "percentual da multa"),
                [](const Remessa& r) -> Valor {
                   // The percentage is sent in hundredths, so 2% becomes 200. Rounding matters
                   // because a double can lie just below its decimal value: 1.15 times 100 comes
                   // out slightly under 115, and a plain cast would send 114.
                   return qint64(std::nearbyint((long double)r.t().PercentualMulta * 100));
                }),
            Vazio(23, 372),
            Sequencial400(),
        },
        true);
    return r;
}

// This bank supplies only the sequence number field; the rest of the line comes from the shared
// trailer. That is why its caller sets nothing but sequencia.
const Registro<Remessa>& Trailer400()
{
    static const Registro<Remessa> r = TrailerPadrao400<Remessa>(Sequencial400());
    return r;
}

// The eight positions that open a 240 record: bank, lot and record type. For a segment, "085",
// "0001" and "3" give "08500013". The file header uses lot "0000", and the lot header and the
// segments share lot "0001".
CampoR Inicio240(const char* lote, const char* tipo)
{
    return Const(N(1, 8, "controle"), Banco + QLatin1String(lote) + QLatin1String(tipo));
}
// Reads the number when the segment is written, so the loop that writes P, Q and R must update
// sequencia before each one.
CampoR Seq240() { return Por(N(9, 5, "número do registro"), [](const Remessa& r) -> Valor { return r.sequencia; }); }
// The same occurrence code is repeated in P, Q and R, which ties the three segments to one
// instruction.
CampoR Movimento() { return Por(N(16, 2, "código de movimento"), [](const Remessa& r) -> Valor { return r.ocorrencia; }); }
// One digit here, against two in the 400 layout: "1" for a person and "2" for any other kind.
CampoR TipoInscricao(int p)
{
    return Por(N(p, 1, "tipo de inscrição"), [](const Remessa& r) -> Valor { return Dois("1", "2", r.c().TipoInscricao() == pFisica); });
}

// The first line of a 240 file. The registration number takes 14 positions here and 15 in the lot
// header, so the agreement, branch, account and name sit one position earlier than there; copying
// a field between the two means shifting it.
const Registro<Remessa>& HeaderArquivo240()
{
    static const Registro<Remessa> r(
        "header de arquivo", 240,
        {
            Inicio240("0000", "0"),
            Vazio(9, 9),
            TipoInscricao(18),
            Por(Z(19, 14, "inscrição"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(r.c()); }),
            Por(X(33, 20, "convênio"), [](const Remessa& r) -> Valor { return r.c().Convenio; }),
            Por(Z(53, 5, "agência"), [](const Remessa& r) -> Valor { return Digitos(r.c().Agencia()); }),
            Por(ZerosDireita(58, 1, "dígito da agência"), [](const Remessa& r) -> Valor { return r.c().AgenciaDigito; }),
            Por(Z(59, 12, "conta"), [](const Remessa& r) -> Valor { return Digitos(r.c().Conta()); }),
            Por(ZerosDireita(71, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return r.c().ContaDigito; }),
            Vazio(72, 1),
            Por(X(73, 30, "nome da empresa"),
                [](const Remessa& r) -> Valor { return VorqUtil::RemoverAcentos(r.c().Nome.toUpper()); }),
            Const(X(103, 30, "nome do banco"), QStringLiteral("CEDRED")),
            Vazio(133, 10),
            Const(N(143, 1, "remessa"), QStringLiteral("1")),
            Por(D8(144, "data de geração"), [](const Remessa& r) -> Valor { return r.agora.date(); }),
            Por(X(152, 6, "hora de geração"),
                [](const Remessa& r) -> Valor { return r.agora.time().toString(QStringLiteral("hhmmss")); }),
            Por(Z(158, 6, "número da remessa"), [](const Remessa& r) -> Valor { return QString::number(r.numeroRemessa); }),
            Const(N(164, 3, "versão do layout"), QStringLiteral("087")),
            Const(N(167, 5, "densidade"), QStringLiteral("00000")),
            Vazio(172, 69),
        });
    return r;
}

// The second line of a 240 file, opening its single lot. It repeats the account holder's data, but
// its remittance number has 8 positions against 6 in the file header, and the name is passed as it
// is stored.
const Registro<Remessa>& HeaderLote240()
{
    static const Registro<Remessa> r(
        "header de lote", 240,
        {
            Inicio240("0001", "1"),
            Const(X(9, 1, "operação"), QStringLiteral("R")),
            Const(N(10, 2, "serviço"), QStringLiteral("01")),
            Vazio(12, 2),
            Const(N(14, 3, "versão do lote"), QStringLiteral("045")),
            Vazio(17, 1),
            TipoInscricao(18),
            Por(Z(19, 15, "inscrição"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(r.c()); }),
            Por(X(34, 20, "convênio"), [](const Remessa& r) -> Valor { return r.c().Convenio; }),
            Por(Z(54, 5, "agência"), [](const Remessa& r) -> Valor { return Digitos(r.c().Agencia()); }),
            Por(ZerosDireita(59, 1, "dígito da agência"), [](const Remessa& r) -> Valor { return r.c().AgenciaDigito; }),
            Por(Z(60, 12, "conta"), [](const Remessa& r) -> Valor { return Digitos(r.c().Conta()); }),
            Por(ZerosDireita(72, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return r.c().ContaDigito; }),
            Vazio(73, 1),
            Por(X(74, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return r.c().Nome; }),
            Vazio(104, 80),
            Por(Z(184, 8, "número da remessa"), [](const Remessa& r) -> Valor { return QString::number(r.numeroRemessa); }),
            Por(D8(192, "data de gravação"), [](const Remessa& r) -> Valor { return r.agora.date(); }),
            Zerado(200, 8),
            Vazio(208, 33),
        });
    return r;
}

// The first of a title's three segments: account, amounts, dates and instructions. Negative
// interest or discount is raised to 0, and their dates are left empty unless the amount is above
// zero, so an amount and its date go together.
const Registro<Remessa>& SegmentoP()
{
    static const Registro<Remessa> r(
        "segmento P", 240,
        {
            Inicio240("0001", "3"),
            Seq240(),
            Const(X(14, 1, "segmento"), QStringLiteral("P")),
            Vazio(15, 1),
            Movimento(),
            Por(Z(18, 5, "agência"), [](const Remessa& r) -> Valor { return r.c().Agencia(); }),
            Por(ZerosDireita(23, 1, "dígito da agência"), [](const Remessa& r) -> Valor { return r.c().AgenciaDigito; }),
            Por(Z(24, 12, "conta"), [](const Remessa& r) -> Valor { return r.c().Conta(); }),
            Por(ZerosDireita(36, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return r.c().ContaDigito; }),
            Vazio(37, 1),
            Por(X(38, 20, "nosso número"), [](const Remessa& r) -> Valor { return r.nossoNumero; }),
            Por(N(58, 1, "característica do título"), [](const Remessa& r) -> Valor { return r.caracteristica; }),
            Const(N(59, 2, "cadastramento e documento"), QStringLiteral("11")),
            Por(N(61, 2, "emissão e distribuição"),
                [](const Remessa& r) -> Valor {
                   // Two digits, the first for who issues the slip and the second for who delivers
                   // it. The return after the switch gives a value outside these cases the same
                   // "22" as tbCliEmite.
                   switch (r.c().ResponEmissao) {
                   case tbCliEmite: return QStringLiteral("22");
                   case tbBancoEmite: return QStringLiteral("11");
                   case tbBancoReemite: return QStringLiteral("41");
                   case tbBancoNaoReemite: return QStringLiteral("52");
                   }
                   return QStringLiteral("22");
                }),
            Por(X(63, 15, "número do documento"), [](const Remessa& r) -> Valor { return r.t().NumeroDocumento; }),
            Por(D8(78, "vencimento"), [](const Remessa& r) -> Valor { return r.t().Vencimento(); }),
            Dinheiro(V(86, 15, "valor do título"), [](const Remessa& r) { return r.t().ValorDocumento; }),
            Const(X(101, 6, "agência cobradora"), QStringLiteral("00000")),
            Por(X(107, 2, "espécie"), [](const Remessa& r) -> Valor { return r.t().EspecieDoc; }),
            Por(X(109, 1, "aceite"), [](const Remessa& r) -> Valor { return Dois("A", "N", r.t().Aceite == atSim); }),
            Por(D8(110, "data de emissão"), [](const Remessa& r) -> Valor { return r.t().DataDocumento; }),
            Por(N(118, 1, "código de juros"),
                [](const Remessa& r) -> Valor {
                   // A code outside these three falls to the return below and is sent as "1", the
                   // daily amount.
                   switch (r.t().CodigoMoraJuros) {
                   case cjValorDia: return QStringLiteral("1");
                   case cjTaxaMensal: return QStringLiteral("2");
                   case cjIsento: return QStringLiteral("3");
                   }
                   return QStringLiteral("1");
                }),
            Por(D8(119, "data de juros"),
                [](const Remessa& r) -> Valor { return r.t().ValorMoraJuros > 0 ? r.t().DataMoraJuros : QDate(); }),
            Dinheiro(V(127, 15, "juros"), [](const Remessa& r) { return std::max(r.t().ValorMoraJuros, 0.0); }),
            Por(N(142, 1, "código de desconto"),
                [](const Remessa& r) -> Valor { return Dois("1", "0", r.t().CodigoDesconto == cdValorFixo); }),
            Por(D8(143, "data de desconto"),
                [](const Remessa& r) -> Valor { return r.t().ValorDesconto > 0 ? r.t().DataDesconto : QDate(); }),
            Dinheiro(V(151, 15, "valor do desconto"), [](const Remessa& r) { return std::max(r.t().ValorDesconto, 0.0); }),
            Dinheiro(V(166, 15, "valor do IOF"), [](const Remessa& r) { return r.t().ValorIOF; }),
            Dinheiro(V(181, 15, "valor do abatimento"), [](const Remessa& r) { return r.t().ValorAbatimento; }),
            Por(X(196, 25, "uso da empresa"), [](const Remessa& r) -> Valor { return r.t().SeuNumero; }),
            Por(N(221, 1, "código de protesto"),
                [](const Remessa& r) -> Valor {
                   // Both ways of counting protest days share "1", and a code not listed becomes
                   // "3". The number of days in the next field does not come from this code but
                   // from the protest and due dates, through r.protesto.
                   switch (r.t().CodigoNegativacao) {
                   case cnProtestarCorrido:
                   case cnProtestarUteis: return QStringLiteral("1");
                   case cnNegativar: return QStringLiteral("2");
                   default: return QStringLiteral("3");
                   }
                }),
            Por(N(222, 2, "dias para protesto"), [](const Remessa& r) -> Valor { return r.protesto; }),
            Const(N(224, 1, "código de baixa"), QStringLiteral("2")),
            Vazio(225, 3),
            Const(N(228, 2, "moeda"), QStringLiteral("09")),
            Zerado(230, 10),
            Vazio(240, 1),
        });
    return r;
}

// The second segment, which carries the payer. A payer not marked as a company is sent with type
// "1".
const Registro<Remessa>& SegmentoQ()
{
    static const Registro<Remessa> r(
        "segmento Q", 240,
        {
            Inicio240("0001", "3"),
            Seq240(),
            Const(X(14, 1, "segmento"), QStringLiteral("Q")),
            Vazio(15, 1),
            Movimento(),
            Por(N(18, 1, "tipo de inscrição do sacado"),
                [](const Remessa& r) -> Valor { return Dois("2", "1", r.t().Sacado.Pessoa == pJuridica); }),
            Por(Z(19, 15, "inscrição do sacado"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(r.t()); }),
            Por(X(34, 40, "nome do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.NomeSacado; }),
            Por(X(74, 40, "endereço do sacado"),
                [](const Remessa& r) -> Valor {
                   // Street, number and complement are joined with single spaces and without
                   // trimming, unlike the 400 layout, which uses a comma and leaves the complement
                   // out.
                   const TVorqSacado& s = r.t().Sacado;
                   return s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento;
                }),
            Por(X(114, 15, "bairro do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.Bairro; }),
            Por(Z(129, 8, "CEP do sacado"), [](const Remessa& r) -> Valor { return Digitos(r.t().Sacado.CEP); }),
            Por(X(137, 15, "cidade do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.Cidade; }),
            Por(X(152, 2, "UF do sacado"), [](const Remessa& r) -> Valor { return r.t().Sacado.UF; }),
            Zerado(154, 1),
            Zerado(155, 15),
            Vazio(170, 40),
            Zerado(210, 3),
            Vazio(213, 28),
        });
    return r;
}

// The third segment, which carries the fine. It is written for each title, even without a fine,
// because the numbering and the trailer totals count on three segments per title.
const Registro<Remessa>& SegmentoR()
{
    static const Registro<Remessa> r(
        "segmento R", 240,
        {
            Inicio240("0001", "3"),
            Seq240(),
            Const(X(14, 1, "segmento"), QStringLiteral("R")),
            Vazio(15, 1),
            Movimento(),
            Zerado(18, 48),
            Por(N(66, 1, "código da multa"),
                [](const Remessa& r) -> Valor { return Dois("2", "1", r.t().CodigoMulta == cmPercentual); }),
            Por(D8(67, "data da multa"), [](const Remessa& r) -> Valor { return r.t().DataInicioMultaSeHouver(); }),
            Por(N(75, 15, "valor da multa"),
                [](const Remessa& r) -> Valor {
                   // One field holds two units, told apart by the code in position 66. No fine
                   // gives 0, a percentage goes in hundredths (2% is 200), and any other kind is
                   // an amount in centavos from CentavosMulta.
                   const TVorqTitulo& t = r.t();
                   if (t.PercentualMulta <= 0)
                       return qint64(0);
                   if (t.CodigoMulta == cmPercentual)
                       return qint64(std::nearbyint((long double)t.PercentualMulta * 100));
                   return CentavosMulta(t);
                }),
            Vazio(90, 110),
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

// What the 240 trailers need, kept apart from Remessa because it sums up the file rather than
// describing one title.
struct Totais {
    qint64 titulos = 0;
    qint64 totalCentavos = 0;
};

// Closes the lot. Its line count is three segments per title plus the lot's own header and
// trailer, so 10 titles give 3 * 10 + 2 = 32.
const Registro<Totais>& TrailerLote240()
{
    using zel::cnab::De;
    using zel::cnab::Fixo;
    static const Registro<Totais> r(
        "trailer de lote", 240,
        {
            Fixo<Totais>(N(1, 8, "controle"), Banco + QStringLiteral("00015")),
            Fixo<Totais>(X(9, 9, "brancos"), QString()),
            De<Totais>(N(18, 6, "registros do lote"), [](const Totais& t) -> Valor { return 3 * t.titulos + 2; }),
            De<Totais>(N(24, 6, "títulos"), [](const Totais& t) -> Valor { return t.titulos; }),
            De<Totais>(N(30, 17, "valor total"), [](const Totais& t) -> Valor { return t.totalCentavos; }),
            Fixo<Totais>(N(47, 69, "outras carteiras"), QString()),
            Fixo<Totais>(X(116, 125, "brancos"), QString()),
        });
    return r;
}

const Registro<Totais>& TrailerArquivo240()
{
    // The file count adds the file header and this trailer to the lot's lines: 10 titles give 3 *
    // 10 + 4 = 34. A fourth segment per title would change both formulas and the numbering in
    // GerarRegistroTransacao240.
    static const Registro<Totais> r =
        TrailerArquivoPadrao240<Totais>(Const(N(1, 3, "banco"), Banco), [](const Totais& t) -> Valor { return 3 * t.titulos + 4; }, true);
    return r;
}

// ---- returns ------------------------------------------------------------------------------

struct Retorno {
    // The context that the return fields write into. The bank turns codes into types and texts,
    // and the title, already in the list of slips, receives the values. Neither is owned here.
    TVorqBancoCecred* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};
using CampoL = CampoLido<Retorno>;

// A code read as a number, 0 when it is not one.
int Codigo(const QString& t)
{
    // Letters, blanks and negative numbers become 0, so "06" gives 6 and "A3" gives 0. No
    // occurrence table has a 0, so an unreadable occurrence ends as toRetornoOutrasOcorrencias
    // rather than as an error.
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok && n >= 0 ? n : 0;
}

// Leaves the target as it was when the file has no valid date, so a blank field does not wipe a
// date already set.
void SeData(QDate& destino, const Valor& v)
{
    if (Data(v).isValid())
        destino = Data(v);
}

// The title line of a 400 return. The reason has no function attached, because it needs the line
// number for its error text and the occurrence type for its description; LerRetorno400 handles it
// afterwards.
const RegistroLido<Retorno>& Detalhe400()
{
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            Para(X(38, 25, "controle do participante"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Para(X(107, 2, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(X(64, 17, "nosso número"), [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Texto(v)); }),
            Para(X(109, 2, "ocorrência"),
                 [](Retorno& r, const Valor& v) {
                     const int codigo = Codigo(Texto(v));
                     TVorqTitulo& t = *r.titulo;
                     // The type must be set before the block below, which looks up the description
                     // from it.
                     t.OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(codigo);
                     // These codes are recorded as settlements: "06" is stored with "06-Liquidação
                     // Normal". The description is looked up by type, so a code without a row in
                     // the layout's tables, such as 5 or 46 under 400, gets an empty one.
                     if ((codigo >= 5 && codigo <= 8) || codigo == 15 || codigo == 46) {
                         t.CodigoLiquidacao = Texto(v);
                         t.CodigoLiquidacaoDescricao = r.banco->TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
                     }
                 }),
            CampoL{X(81, 2, "motivo"), {}},
            Para(D6(111, "data da ocorrência"), [](Retorno& r, const Valor& v) { r.titulo->DataOcorrencia = Data(v); }),
            Para(X(117, 10, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D6(147, "vencimento"), [](Retorno& r, const Valor& v) {
                // A missing due date leaves the title's own in place instead of passing an invalid
                // date to the setter.
                if (Data(v).isValid())
                    r.titulo->setVencimento(Data(v));
            }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(D6(176, "data do crédito"), [](Retorno& r, const Valor& v) { SeData(r.titulo->DataCredito, v); }),
            Para(V(182, 7, "despesas de cobrança"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(189, 13, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(267, 13, "juros de mora"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(280, 13, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Para(V(306, 13, "valor recebido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
        });
    return r;
}
// Where the reason and the occurrence sit in the declaration above.
constexpr size_t IndiceOcorrencia400 = 3;
// Both indexes count from 0 in the list inside Detalhe400: controle, carteira, nosso número,
// ocorrência, motivo. Adding, removing or moving a field ahead of them there means changing them
// here, or another field would be read as the reason.
constexpr size_t IndiceMotivo400 = 4;

// A reason as its number (blanks are 0); anything else is a malformed line.
int NumeroDoMotivo(const QString& motivo, int linha, int posicao)
{
    // Trimming first lets blanks through. A reason such as "0A" stops the reading with its line
    // and positions, for example 81 to 82 in a 400 return.
    const QString m = motivo.trimmed();
    for (QChar ch : m)
        if (!zel::texto::EhDigito(ch))
            throw ErroCnab(QStringLiteral("Linha %1, campo motivo (posições %2 a %3): \"%4\" não é numérico.")
                               .arg(linha)
                               .arg(posicao)
                               .arg(posicao + 1)
                               .arg(motivo));
    return m.isEmpty() ? 0 : m.toInt();
}

// Adds the raw reason and its description to two parallel lists, so the same index refers to the
// same reason in both. The number is checked first, so a bad reason adds to neither. The title's
// occurrence type must already be set, as it picks the reason table.
void AdicionarMotivo(TVorqBancoCecred& banco, TVorqTitulo& t, const QString& motivo, int linha, int posicao)
{
    const int numero = NumeroDoMotivo(motivo, linha, posicao);
    t.MotivoRejeicaoComando.append(motivo);
    t.DescricaoMotivoRejeicaoComando.append(banco.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, numero));
}

// The segment that starts a title in a 240 return. The reasons must stay the last field, because
// LerRetorno240 takes them with valores.back().
const RegistroLido<Retorno>& SegmentoT()
{
    static const RegistroLido<Retorno> r(
        "segmento T", 240,
        {
            Para(X(16, 2, "código de movimento"),
                 [](Retorno& r, const Valor& v) {
                     // An unreadable code passes through Codigo as 0 and gives
                     // toRetornoOutrasOcorrencias.
                     r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(Codigo(Texto(v)));
                 }),
            Para(X(58, 1, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(X(38, 20, "nosso número"), [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Texto(v)); }),
            Para(X(59, 15, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D8(74, "vencimento"), [](Retorno& r, const Valor& v) {
                if (Data(v).isValid())
                    r.titulo->setVencimento(Data(v));
            }),
            Para(V(82, 15, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(X(106, 25, "uso da empresa"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Para(V(199, 15, "tarifa"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            CampoL{X(214, 10, "motivos"), {}},
        });
    return r;
}

// Segment U as this bank fills it (other credits in 108-122).
const RegistroLido<Retorno>& SegmentoU()
{
    // These fields do not overlap with those of segment T, so reading U adds to the title without
    // undoing anything T set. The dates go through SeData, so blanks keep what is there.
    static const RegistroLido<Retorno> r(
        "segmento U", 240,
        {
            Para(V(18, 15, "juros"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(33, 15, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(48, 15, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(63, 15, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(78, 15, "valor pago"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(108, 15, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Para(D8(138, "data da ocorrência"), [](Retorno& r, const Valor& v) { SeData(r.titulo->DataOcorrencia, v); }),
            Para(D8(146, "data do crédito"), [](Retorno& r, const Valor& v) { SeData(r.titulo->DataCredito, v); }),
        });
    return r;
}

// The layout's nosso-número size while a reader runs, back to 17 however it ends.
class TamanhoDuranteLeitura {
public:
    // Takes effect at once, so it must be created before the first title is filled. The bank is
    // held by reference and must outlive this object.
    TamanhoDuranteLeitura(TVorqBanco& banco, int tamanho) : banco_(banco) { banco_.setTamanhoMaximoNossoNum(tamanho); }
    // Runs on an exception too, so a failed reading does not leave the wider size behind. It sets
    // the fixed 17 of the constructor, not the size found on entry.
    ~TamanhoDuranteLeitura() { banco_.setTamanhoMaximoNossoNum(17); }
    // A copy would reset the size when it was destroyed, while the first object was still reading.
    TamanhoDuranteLeitura(const TamanhoDuranteLeitura&) = delete;
    TamanhoDuranteLeitura& operator=(const TamanhoDuranteLeitura&) = delete;

private:
    TVorqBanco& banco_;
};

} // namespace

TVorqBancoCecred::TVorqBancoCecred(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    // Both return readers compare the header's bank code with this number and refuse the file when
    // they differ.
    FNumero = 85;
    FDigito = 1;
    FNome = QStringLiteral("Banco Cecred");
    // 17 is 8 positions for the account with its digit plus 9 for the title's number, as
    // NossoNumero17 builds them.
    FTamanhoMaximoNossoNum = 17;
    FTamanhoConta = 8;
    FTamanhoAgencia = 4;
    FTamanhoCarteira = 2;
}

// Computed over the full 17 digits, account included, so the same title number gives a digit that
// depends on the account too. Account and title number must be valid, or NossoNumero17 throws.
QString TVorqBancoCecred::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    FModulo.CalculoPadrao();
    // The weights run between 9 and 2. They are set after CalculoPadrao and before Calcular, so
    // that the calculation uses these limits.
    FModulo.MultiplicadorInicial = 9;
    FModulo.MultiplicadorFinal = 2;
    FModulo.Documento = NossoNumero17(Boleto().Cedente(), ATitulo);
    FModulo.Calcular();
    const int resto = FModulo.ModuloFinal();
    // The remainder is itself the digit, without subtracting it from anything. A remainder of 10
    // does not fit in one position and becomes "1"; 0 stays "0".
    return resto == 10 ? QStringLiteral("1") : QString::number(resto);
}

// The size is fixed whatever the arguments, but the account is part of the nosso número, so a
// missing one is refused here, before a number is built.
int TVorqBancoCecred::CalcularTamMaximoNossoNumero(const QString&, const QString&, const QString&)
{
    if (Boleto().Cedente().Conta().trimmed().isEmpty())
        throw EVorqBoleto(QStringLiteral("Banco Cecred requer que a Conta seja informada."));
    return 17;
}

QString TVorqBancoCecred::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    // The namespace is needed: inside the class the bare name would find this method and not the
    // table function. The same holds for the three methods below.
    return cecred::TipoOcorrenciaToDescricao(TipoOcorrencia, Boleto().LayoutRemessa);
}

// The return fields call this through Retorno, so codes are read by the layout set in the slip
// component, which must match the file being read.
TVorqTipoOcorrencia TVorqBancoCecred::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return cecred::CodOcorrenciaToTipo(CodOcorrencia, Boleto().LayoutRemessa);
}

QString TVorqBancoCecred::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return cecred::TipoOCorrenciaToCod(TipoOcorrencia, Boleto().LayoutRemessa);
}

// Passes no layout, since the reason tables are chosen by occurrence type alone.
QString TVorqBancoCecred::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return cecred::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoCecred::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    // Uses the same function as the check digit and both remittance layouts, so the printed number
    // and the sent one cannot drift apart.
    return NossoNumero17(Boleto().Cedente(), ATitulo);
}

// Branch, digit, account and digit with separators: branch 0101 with digit 5 and account 12345
// with digit 6 give "0101-5/00012345-6". The title plays no part.
QString TVorqBancoCecred::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    const TVorqCedente& c = Boleto().Cedente();
    return c.Agencia() + QLatin1Char('-') + NoLugar(c.AgenciaDigito, 1, "dígito da agência") + QLatin1Char('/') +
           ZerosEsquerda(QString::number(NumeroDe(c.Conta())), 8, "conta") + QLatin1Char('-') +
           NoLugar(c.ContaDigito, 1, "dígito da conta");
}

// Builds the 43 digits without the check digit, refuses them if the length or a character is
// wrong, and then inserts the digit. The widths are 3 for the bank, 1 for the "9", 4 for the due
// date factor, 10 for the amount, 6 for the agreement, 8 for the account, 9 for the number and 2
// for the portfolio.
QString TVorqBancoCecred::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    auto numero = [](qint64 n, int tamanho, const char* campo) { return ZerosEsquerda(QString::number(n), tamanho, campo); };
    // Account and digit form one 8-digit number, as in NossoNumero17, so both carry the same
    // account. NumeroDe turns a missing agreement, account or title number into 0 instead of
    // throwing.
    const QString corpo = Banco + QLatin1Char('9') + FatorVencimento(ATitulo.Vencimento()) + numero(cents, 10, "valor") +
                          numero(NumeroDe(c.Convenio), 6, "convênio") + numero(NumeroDe(c.Conta() + DigitoConta(c)), 8, "conta") +
                          numero(NumeroDe(ATitulo.NossoNumero()), 9, "nosso número") +
                          NoLugar(ATitulo.Carteira(), FTamanhoCarteira, "carteira").leftJustified(FTamanhoCarteira, QLatin1Char('0'));
    // An agreement, account, number or portfolio outside the bank's widths would give a code the
    // banks refuse: better no slip than a slip nobody can pay.
    bool digitos = corpo.size() == 43;
    // The right length is not enough: the portfolio is put in as text, so a letter there would
    // still give 43 characters.
    for (QChar ch : corpo)
        digitos = digitos && zel::texto::EhDigito(ch);
    if (!digitos)
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: convênio, conta, nosso "
                                         "número ou carteira fora do formato do banco %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    // The check digit is calculated over the other 43 and goes in fifth place, after the bank and
    // the "9", which makes 44 digits.
    return corpo.left(4) + DigitoCodigoBarras(corpo) + corpo.mid(4);
}

// Must be the first line of the list: the record carries the fixed sequence number 000001, and the
// later lines take theirs from the size of the list.
void TVorqBancoCecred::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.numeroRemessa = NumeroRemessa;
    r.agora = QDateTime::currentDateTime();
    ARemessa.append(Header400().Escrever(r));
}

// Works out the values that depend on more than one field, then writes the title's two lines. Each
// check that can throw comes before the first append, so a refused title leaves the remittance
// unchanged.
void TVorqBancoCecred::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    r.nossoNumero = NossoNumero17(r.c(), ATitulo);
    // Asks for the 400 codes by name instead of reading the slip component's layout, because this
    // method writes only that format.
    r.ocorrencia = cecred::CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo, c400);

    bool ok = false;
    // A blank portfolio fails the conversion as well, so it is refused and not taken as 0.
    const int carteira = ATitulo.Carteira().trimmed().toInt(&ok);
    if (!ok)
        throw EVorqBoleto(QStringLiteral("Título %1: carteira \"%2\" não é numérica.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), ATitulo.Carteira()));
    // The characteristic is sent for these two portfolios only, and there for the three kinds
    // listed; in other cases positions 102 to 106 get empty text.
    if (carteira == 11 || carteira == 17) {
        switch (ATitulo.CaracTitulo) {
        case tcVinculada: r.caracteristica = QStringLiteral("02VIN"); break;
        case tcDescontada: r.caracteristica = QStringLiteral("04DSC"); break;
        case tcVendor: r.caracteristica = QStringLiteral("08VDR"); break;
        default: break;
        }
    }

    // Tests the code, not the type, so the instructions that the 400 table sends as "01", such as
    // granting a discount, count as registering here.
    const bool registrarOuProtestar = r.ocorrencia == QLatin1String("01") || r.ocorrencia == QLatin1String("09");
    if (registrarOuProtestar && ProtestoDepoisDoVencimento(ATitulo)) {
        // The instruction and the number of days are set together; in the other two branches
        // diasProtesto stays empty.
        r.instrucao = QStringLiteral("0006");
        r.diasProtesto = QString::number(DiasProtesto(ATitulo));
    } else if (r.ocorrencia == QLatin1String("02")) {
        r.instrucao = QStringLiteral("0044");
    } else {
        r.instrucao = QStringLiteral("0000");
    }

    // Both records or none.
    r.sequencia = ARemessa.size() + 1;
    const QString detalhe = Transacao400().Escrever(r);
    // The detail line has not been appended yet, so the fine line counts it by adding 2. With only
    // the header in the list, the two lines get numbers 2 and 3.
    r.sequencia = ARemessa.size() + 2;
    const QString multa = Multa400().Escrever(r);
    ARemessa.append(detalhe);
    ARemessa.append(multa);
}

void TVorqBancoCecred::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Remessa r;
    // One more than the lines already there: a header and one title make 3 lines, so the trailer
    // is number 4. It must therefore be written last.
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(r));
}

QString TVorqBancoCecred::GerarRegistroHeader240(int NumeroRemessa)
{
    // Starts the file's total afresh. Without this, a second remittance from the same object would
    // carry over the amounts of the first.
    fValorTotalDocs = 0;
    Remessa r;
    r.boleto = &Boleto();
    r.numeroRemessa = NumeroRemessa;
    r.agora = QDateTime::currentDateTime();
    // Both headers are returned as one string. GerarRegistroTrailler240 relies on this when it
    // takes one entry off the size of the list to count the titles.
    return HeaderArquivo240().Escrever(r) + QStringLiteral("\r\n") + HeaderLote240().Escrever(r);
}

QString TVorqBancoCecred::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    TVorqBoleto& b = Boleto();
    // Looks the title up by address, so a copy of a listed title is refused. Its place in the list
    // also gives the segment numbers, so they run without gaps only if the listed titles are sent
    // in order from the first.
    const int i = b.ListadeBoletos().IndexOf(&ATitulo);
    if (i < 0)
        throw EVorqBoleto(QStringLiteral("Título %1 não pertence à lista de boletos.").arg(ATitulo.NumeroDocumento.trimmed()));
    // The list owns its titles as modifiable objects; the base operation only sees them const.
    TVorqTitulo& titulo = *b.ListadeBoletos().Objects(i);

    Remessa r;
    r.boleto = &b;
    r.titulo = &titulo;
    r.nossoNumero = NossoNumero17(r.c(), titulo);
    // The 240 codes are asked for by name, as this method writes only that layout.
    r.ocorrencia = cecred::CodigoOcorrenciaRemessa(titulo.OcorrenciaOriginal.Tipo, c240);
    switch (titulo.CaracTitulo) {
    case tcVinculada: r.caracteristica = QStringLiteral("2"); break;
    case tcCaucionada: r.caracteristica = QStringLiteral("3"); break;
    case tcDescontada: r.caracteristica = QStringLiteral("4"); break;
    default: r.caracteristica = QStringLiteral("1"); break;
    }
    // Otherwise protesto stays 0, and the days field of segment P is written as zero.
    if (ProtestoDepoisDoVencimento(titulo))
        r.protesto = DiasProtesto(titulo);

    // The bank knows two kinds here; the title keeps the code it was sent with, so a title sent
    // again keeps its kind.
    const bool duplicata = titulo.EspecieDoc == QLatin1String("DM") || titulo.EspecieDoc == QLatin1String("02");
    // Must come before the segments are written, since segment P reads the kind from this same
    // title. "DM" becomes "02" and other kinds become "04"; on a second sending both values map to
    // themselves.
    titulo.EspecieDoc = duplicata ? QStringLiteral("02") : QStringLiteral("04");
    QStringList segmentos;
    for (const Registro<Remessa>* reg : {&SegmentoP(), &SegmentoQ(), &SegmentoR()}) {
        // segmentos holds 0, 1 and 2 entries as the loop advances, so the first title gets numbers
        // 1 to 3 and the third, with i = 2, gets 7 to 9.
        r.sequencia = 3 * i + 1 + segmentos.size();
        segmentos.append(reg->Escrever(r));
    }
    // Added after the three segments are written, so a title that fails on the way does not enter
    // the lot's total.
    fValorTotalDocs += titulo.ValorDocumento;
    return segmentos.join(QStringLiteral("\r\n"));
}

// Closes the lot and then the file, and returns both lines in one string. It needs the total
// gathered by the title calls since the last header.
QString TVorqBancoCecred::GerarRegistroTrailler240(QStringList& ARemessa)
{
    Totais t;
    // Expects one entry for the two headers and one per title, so 11 entries mean 10 titles. An
    // empty list gives 0 and not -1.
    t.titulos = std::max<qsizetype>(ARemessa.size() - 1, 0);
    t.totalCentavos = Centavos(Reais(fValorTotalDocs));
    return TrailerLote240().Escrever(t) + QStringLiteral("\r\n") + TrailerArquivo240().Escrever(t);
}

// Checks the bank and reads the whole header before it changes anything, so a malformed header
// leaves the account holder and the title list as they were. Then it turns each type 7 line into a
// title.
void TVorqBancoCecred::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const TamanhoDuranteLeitura tamanho(b.Banco(), 17);
    // value(0) gives an empty string for an empty file, which then fails the bank check below;
    // indexing would go past the end of the list.
    const QString& header = ARetorno.value(0);
    // mid counts from 0, so this reads positions 77 to 79, where the remittance header also puts
    // the bank's code.
    if (Codigo(header.mid(76, 3)) != FNumero)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString nome = LerTexto(header, 1, 47, 30, "nome do cedente").trimmed();
    const QString agencia = LerTexto(header, 1, 27, 4, "agência").trimmed();
    const QString agenciaDigito = LerTexto(header, 1, 31, 1, "dígito da agência");
    const QString conta = LerTexto(header, 1, 32, 8, "conta").trimmed();
    const QString contaDigito = LerTexto(header, 1, 40, 1, "dígito da conta");
    const QString codigo = LerTexto(header, 1, 41, 6, "código do cedente");
    const QDate dataArquivo = Data(LerCampo(header, 1, D6(95, "data de gravação")));

    TVorqCedente& c = b.Cedente();
    if (!b.LeCedenteRetorno) {
        // The account is compared as a number, so "00012345" matches "12345"; the branch must
        // match digit for digit.
        if (agencia != Digitos(c.Agencia()) || NumeroDe(conta) != NumeroDe(c.Conta()))
            throw EVorqBoleto(QStringLiteral("Agência\\Conta do arquivo inválido"));
    }
    c.Nome = nome;
    c.setAgencia(agencia);
    c.AgenciaDigito = agenciaDigito;
    c.setConta(conta);
    c.ContaDigito = contaDigito;
    c.CodigoCedente = codigo;
    b.NumeroArquivo = Codigo(codigo);
    b.DataArquivo = dataArquivo;

    b.ListadeBoletos().Clear();
    const auto& detalhe = Detalhe400();
    // Leaves out the first line, the header, and the last one, the trailer.
    for (int i = 1; i < ARetorno.size() - 1; ++i) {
        const QString& l = ARetorno[i];
        if (!l.startsWith(QLatin1Char('7')))
            continue;
        // The line is parsed in full before a title is created, so a malformed field throws
        // without leaving a half-filled title. i + 1 is the line number counted from 1, for the
        // error text.
        const auto valores = detalhe.Valores(l, i + 1);
        Retorno ctx{this, &b.CriarTituloNaLista()};
        detalhe.Aplicar(valores, ctx);
        const int ocorrencia = Codigo(Texto(valores[IndiceOcorrencia400]));
        // Reasons are read just for occurrences 2 to 10, and after Aplicar, because the
        // description depends on the type set there. Occurrence 6 with reason "01" adds
        // "01-Liquidação normal"; a blank reason is added as well and looked up as 0.
        if (ocorrencia >= 2 && ocorrencia <= 10)
            AdicionarMotivo(*this, *ctx.titulo, Texto(valores[IndiceMotivo400]), i + 1, 81);
    }
}

// A title spans several lines here: segment T creates it and a following U completes it. The
// header is read and checked first, and the title list is cleared only after that.
void TVorqBancoCecred::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    bool ok = false;
    const int banco = header.left(3).toInt(&ok);
    // A header that does not start with a number counts as -1, which can never equal the bank's
    // number.
    if ((ok ? banco : -1) != FNumero)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QDate dataArquivo = Data(LerCampo(header, 1, D8(144, "data de geração")));
    const int numeroArquivo = Codigo(LerTexto(header, 1, 158, 6, "número do arquivo"));
    const QString nome = LerTexto(header, 1, 73, 30, "nome da empresa").trimmed();
    const QString tipo = LerTexto(header, 1, 18, 1, "tipo de inscrição");

    TVorqCedente& c = b.Cedente();
    const QString documento =
        InscricaoDoRetorno(LerTexto(header, 1, 19, 14, "inscrição"), tipo == QLatin1String("1") ? pFisica : pJuridica, c.CNPJCPF());
    // Without LeCedenteRetorno the document must match and the account holder stays as it was;
    // with it, name and document are taken from the file with no comparison.
    if (!b.LeCedenteRetorno) {
        if (documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    } else {
        // The registration kind first: the document is checked as a CPF or a CNPJ by it.
        c.Nome = nome;
        c.setTipoInscricao(tipo == QLatin1String("1") ? pFisica : pJuridica);
        c.setCNPJCPF(documento);
    }
    b.DataArquivo = dataArquivo;
    b.NumeroArquivo = numeroArquivo;

    b.ListadeBoletos().Clear();
    // The nosso número of segment T has 20 positions, more than the usual 17, so the limit is
    // raised until this method ends.
    const TamanhoDuranteLeitura tamanho(b.Banco(), 20);
    // The title of the latest T line. It is null until the first one, so a U that comes before any
    // T is skipped.
    TVorqTitulo* atual = nullptr;
    for (int i = 1; i < ARetorno.size() - 1; ++i) {
        const QString& l = ARetorno[i];
        // Indexes 7 and 13 are positions 8 and 14, the record type and the segment letter. The
        // length is tested first because at() must not go past the end of a short line.
        if (l.size() < 14 || l.at(7) != QLatin1Char('3'))
            continue;
        if (l.at(13) == QLatin1Char('T')) {
            const auto valores = SegmentoT().Valores(l, i + 1);
            // Reasons checked before the title is made, so a bad line adds nothing.
            const QString motivos = Texto(valores.back());
            // Five reasons of two digits each, at positions 214, 216, 218, 220 and 222. The result
            // is not used in this pass; the call is made for the error it throws.
            for (int k = 0; k < 5; ++k)
                NumeroDoMotivo(motivos.mid(k * 2, 2), i + 1, 214 + 2 * k);
            Retorno ctx{this, &b.CriarTituloNaLista()};
            SegmentoT().Aplicar(valores, ctx);
            // Remembered so that the U line that follows fills this same title.
            atual = ctx.titulo;
            for (int k = 0; k < 5; ++k) {
                const QString m = motivos.mid(k * 2, 2);
                // Blank places are skipped, so a T line without reasons adds none. The 400 reader
                // differs: there a blank reason is recorded as 0.
                if (!m.trimmed().isEmpty())
                    AdicionarMotivo(*this, *atual, m, i + 1, 214 + 2 * k);
            }
        } else if (atual && l.at(13) == QLatin1Char('U')) {
            // Only a U carries the payment; an optional segment (Y and the like) read as one would
            // give the title another segment's figures.
            Retorno ctx{this, atual};
            // The title already exists, so this line is parsed and applied in one step.
            SegmentoU().Ler(l, i + 1, ctx);
        }
    }
}

} // namespace vorq
