/*
 * Writes the CNAB 400 and 240 remittance records for Banrisul slips, reads the bank's return files
 * back into titles, and builds the check digits and bar code. Record layouts are static tables of
 * fields. A Remessa carries one record's data to the writing tables, and a Retorno points the
 * reading tables at the title to fill. For a 400 file the header call resets the running total,
 * the title calls add to it and the trailer call writes it. For a 240 file the trailer call
 * numbers the segments already written and totals them, so it comes last.
 */
#include "bank_slips/banks/banrisul/vorq_banco_banrisul.h"

#include <QDateTime>

#include "bank_slips/banks/banrisul/banrisul_tabelas.h"
#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/cnab/inscricao_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "fiscal_toolkit/validation/validador.h"
#include "platform/text/texto.h"

using namespace zel::cnab;
using namespace zel::cnab::campos;
using zel::texto::Moeda;

namespace vorq {

namespace {

// Joins the records that one call returns as a single text. GerarRegistroTrailler240 splits its
// items on this same text to find the segments again, so writer and splitter have to keep using
// one value.
const QString CRLF = QStringLiteral("\r\n");

// Two numbers written with different zero padding (a file's field and a registration) are the
// same when they differ only in leading zeros.
bool MesmoNumero(const QString& a, const QString& b)
{
    // Takes the text by value, so trimming works on a copy. "00123" and "123 " both become "123",
    // while the zeros in "1200" stay because stripping stops at the first other character. A text
    // of zeros alone becomes empty and so equals an empty one.
    auto semZeros = [](QString s) {
        s = s.trimmed();
        while (s.startsWith(QLatin1Char('0')))
            s.remove(0, 1);
        return s;
    };
    return semZeros(a) == semZeros(b);
}

// A message entry may hold several lines and the record field has room for one, so the rest of the
// entry and the later entries are left out. A line break inside a fixed-width record would split
// it in two. An empty list gives an empty text.
QString PrimeiraLinha(const QStringList& mensagem)
{
    if (mensagem.isEmpty())
        return {};
    return LinhasDoTexto(mensagem.first()).first();
}

// Days from the due date to a later date, for a two-digit field: "00" when the date is not set
// or not later. A longer term is refused: cut to two digits it would tell the bank another one.
QString DiasDoisDigitos(const TVorqTitulo& t, const QDate& data, const QString& oQue)
{
    // The three ways to "00" share one test: no date, no due date, or a date on or before the due
    // date. Due on 10 March with a date of 15 March gives 5 days, written "05".
    const QDate venc = t.Vencimento();
    if (!data.isValid() || !venc.isValid() || data <= venc)
        return QStringLiteral("00");
    const qint64 dias = venc.daysTo(data);
    if (dias > 99)
        throw EVorqBoleto(QStringLiteral("Título %1: o Banrisul aceita no máximo 99 dias de %2 (informado: %3).")
                              .arg(t.NumeroDocumento.trimmed(), oQue)
                              .arg(dias));
    // Pads to two places with zeros. The check above has limited the number to 1 to 99, so the
    // result is two characters long.
    return QStringLiteral("%1").arg(dias, 2, 10, QLatin1Char('0'));
}

// ---- remittance ---------------------------------------------------------------------------

struct Remessa {
    // Source of the beneficiary through Ced, so it has to be set for each record written, headers
    // and trailers included.
    const TVorqBoleto* boleto = nullptr;
    // Stays null for headers and trailers. A field function in one of their tables must not read
    // it; only the title record and the segments P, Q and R may. It points at the caller's title
    // and is used just while that record is written.
    const TVorqTitulo* titulo = nullptr;
    // Written by the two CNAB 240 headers; the 400 records carry no remittance number.
    qint64 numeroRemessa = 0;
    // Line number of a CNAB 400 record in its file. The 240 segments get their sequence later, in
    // GerarRegistroTrailler240.
    qint64 sequencia = 0;
    QDateTime agora;
    QString ocorrencia;
    // Worked out per title by the two GerarRegistroTransacao methods with different defaults. The
    // code of codigoMora goes into the 400 record alone.
    QString instrucao1, instrucao2, codigoMora;
    // Two digits each, as DiasDoisDigitos returns them. Segment P compares diasProtesto with the
    // text "00", so another way of writing zero would be taken for a real term.
    QString diasJuros, diasProtesto;
    // Whole cents, so adding up many titles brings no rounding.
    qint64 total = 0;
    // Counts for the 240 trailers. The number of records includes the batch header and batch
    // trailer, not just the segments.
    qint64 registrosLote = 0, titulos = 0;
};

using CampoR = Campo<Remessa>;

// Shortcut for the field functions, which see nothing but the Remessa.
const TVorqCedente& Ced(const Remessa& r) { return r.boleto->Cedente(); }

// The beneficiary code's seven digits: the two check digits that follow them on the slip and in
// the files (nine digits in all, 123456.7.89) stay out of the bar code and of the account's place.
// A code of more digits is refused, never cut.
QString CodigoSemDigitos(const QString& codigo)
{
    // Digits only, so 123456.7.89 is taken as 123456789 and yields 1234567. A shorter code such as
    // 12345 is filled to 0012345. A nine-digit code is the one case where the last two digits are
    // dropped.
    const QString d = NoLugar(Digitos(codigo), 9, "código do cedente");
    return ZerosEsquerda(d.size() == 9 ? d.left(7) : d, 7, "código do cedente");
}

// Branch and beneficiary code as the CNAB 400 records carry them.
QString AgenciaCodigo(const Remessa& r)
{
    // A four-digit branch and a nine-digit code fill the field's 13 places: 0123 and 123456.7.89
    // give 0123123456789. The code keeps its two check digits here, unlike in CodigoSemDigitos.
    return NoLugar(Ced(r).Agencia().trimmed(), 4, "agência") + Digitos(Ced(r).CodigoCedente);
}

// One digit, as both 240 headers want it. A type that is neither person nor company becomes "9".
QString TipoInscricaoCedente(const Remessa& r)
{
    const TVorqPessoaCedente p = Ced(r).TipoInscricao();
    return p == pFisica ? QStringLiteral("1") : p == pJuridica ? QStringLiteral("2") : QStringLiteral("9");
}

// A value other than atSim counts as not accepted. The 400 record and segment P share this, so
// both layouts report the same letter.
QString Aceite(const Remessa& r) { return r.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }

// The tables place a field by its first position, counted from 1, and its width. Fields follow one
// another without gaps: 27 plus 13 is 40, where the next begins, and 395 plus 6 ends at 400.
// Changing one width means moving the fields after it. The table is built on the first call and
// shared afterwards; the functions in it capture nothing, so it keeps no data of a particular
// file.
const Registro<Remessa>& Header400()
{
    static const Registro<Remessa> r(
        "header de remessa", 400,
        {
            Const(X(1, 9, "identificação do arquivo"), QStringLiteral("01REMESSA")),
            Vazio(10, 17),
            Por(Z(27, 13, "agência e código do beneficiário"), [](const Remessa& r) -> Valor { return AgenciaCodigo(r); }),
            Vazio(40, 7),
            Por(X(47, 30, "nome do beneficiário"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Const(X(77, 11, "banco"), QStringLiteral("041BANRISUL")),
            Vazio(88, 7),
            Por(D6(95, "data de gravação"), [](const Remessa& r) -> Valor { return r.agora.date(); }),
            Vazio(101, 294),
            Const(N(395, 6, "número sequencial"), QStringLiteral("000001")),
        },
        true);
    return r;
}

// One line per title. Values that depend on several title properties, such as the instructions and
// the day counts, come ready in the Remessa from GerarRegistroTransacao400; the rest are read from
// the title here.
const Registro<Remessa>& Transacao400()
{
    static const Registro<Remessa> r(
        "transação", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("1")),
            Vazio(2, 16),
            Por(Z(18, 13, "agência e código do beneficiário"), [](const Remessa& r) -> Valor { return AgenciaCodigo(r); }),
            Vazio(31, 32),
            Por(Z(63, 8, "nosso número"), [](const Remessa& r) -> Valor { return r.titulo->NossoNumero(); }),
            Por(X(71, 2, "dígitos do nosso número"),
                [](const Remessa& r) -> Valor {
                   // The same two digits MontarCampoNossoNumero prints after the dot, so file and
                   // slip agree. Leading zeros add nothing to either weighted sum, so filling to
                   // eight places does not change the result.
                   return TVorqBanrisul::CalculaDigitosChaveASBACE(ZerosEsquerda(r.titulo->NossoNumero(), 8, "nosso número"));
                }),
            Por(X(73, 32, "mensagem"), [](const Remessa& r) -> Valor { return PrimeiraLinha(r.titulo->Mensagem); }),
            Vazio(105, 3),
            Por(X(108, 1, "tipo de carteira"),
                [](const Remessa& r) -> Valor {
                   const TVorqCaracTitulo c = r.titulo->CaracTitulo;
                   // The two special kinds have a letter of their own; the remaining ones share
                   // "1".
                   return c == tcVinculada ? QStringLiteral("C") : c == tcVendor ? QStringLiteral("F") : QStringLiteral("1");
                }),
            Por(N(109, 2, "ocorrência"), [](const Remessa& r) -> Valor { return r.ocorrencia; }),
            Por(X(111, 10, "número do documento"), [](const Remessa& r) -> Valor { return r.titulo->NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Remessa& r) -> Valor { return r.titulo->Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorDocumento); }),
            Const(X(140, 3, "banco"), QStringLiteral("041")),
            Vazio(143, 5),
            Por(X(148, 2, "emissão do boleto"),
                [](const Remessa& r) -> Valor {
                   // A slip issued by the beneficiary falls under the default, together with
                   // whatever else is not issued or reissued by the bank.
                   switch (Ced(r).ResponEmissao) {
                   case tbBancoEmite: return QStringLiteral("06");
                   case tbBancoReemite: return QStringLiteral("04");
                   default: return QStringLiteral("08");
                   }
                }),
            Por(X(150, 1, "aceite"), [](const Remessa& r) -> Valor { return Aceite(r); }),
            Por(D6(151, "data de emissão"), [](const Remessa& r) -> Valor { return r.titulo->DataDocumento; }),
            Por(XEsquerda(157, 2, "instrução 1"), [](const Remessa& r) -> Valor { return r.instrucao1; }),
            Por(XEsquerda(159, 2, "instrução 2"), [](const Remessa& r) -> Valor { return r.instrucao2; }),
            Por(XEsquerda(161, 1, "código de mora"), [](const Remessa& r) -> Valor { return r.codigoMora; }),
            Por(V(162, 12, "juros de mora"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorMoraJuros); }),
            Por(D6(174, "data do desconto"), [](const Remessa& r) -> Valor { return r.titulo->DataDesconto; }),
            Por(V(180, 13, "valor do desconto"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorDesconto); }),
            Por(V(193, 13, "valor do IOF"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorIOF); }),
            Por(V(206, 13, "valor do abatimento"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorAbatimento); }),
            Por(X(219, 2, "tipo de inscrição do pagador"),
                [](const Remessa& r) -> Valor {
                   // Two characters here, against one in segment Q, so TipoInscricaoCedente's
                   // style of code cannot be reused for this field.
                   const TVorqPessoa p = r.titulo->Sacado.Pessoa;
                   return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99");
                }),
            Por(Z(221, 14, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(*r.titulo); }),
            Por(X(235, 35, "nome do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.NomeSacado; }),
            Vazio(270, 5),
            Por(X(275, 40, "endereço do pagador"),
                [](const Remessa& r) -> Valor {
                   // The street, number and complement share a single field in this layout, parted
                   // by blanks. Segment Q has just the street in the field of the same width.
                   const TVorqSacado& s = r.titulo->Sacado;
                   return s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento;
                }),
            Vazio(315, 7),
            Por(N(322, 3, "percentual de multa"),
                [](const Remessa& r) -> Valor { return PercentualMultaNoCampo(*r.titulo, 1); }),
            Por(N(325, 2, "dias de juros"), [](const Remessa& r) -> Valor { return r.diasJuros; }),
            Por(Z(327, 8, "CEP"), [](const Remessa& r) -> Valor { return Digitos(r.titulo->Sacado.CEP); }),
            Por(X(335, 15, "cidade"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Cidade; }),
            Por(X(350, 2, "UF"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.UF; }),
            Zerado(352, 4),
            Vazio(356, 1),
            Zerado(357, 13),
            Por(N(370, 2, "dias de protesto"), [](const Remessa& r) -> Valor { return r.diasProtesto; }),
            Vazio(372, 23),
            Por(N(395, 6, "número sequencial"), [](const Remessa& r) -> Valor { return r.sequencia; }),
        },
        true);
    return r;
}

// The total comes from FTotal400Centavos, already in whole cents, and is therefore written as a
// plain number and not as an amount.
const Registro<Remessa>& Trailer400()
{
    static const Registro<Remessa> r(
        "trailer de remessa", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("9")),
            Vazio(2, 26),
            Por(N(28, 13, "valor total"), [](const Remessa& r) -> Valor { return r.total; }),
            Vazio(41, 354),
            Por(N(395, 6, "número sequencial"), [](const Remessa& r) -> Valor { return r.sequencia; }),
        },
        true);
    return r;
}

// First of the two records that GerarRegistroHeader240 returns. LerRetorno240 reads the
// registration type, name, date and file number of a return at these same positions: 18, 73, 144
// and 158.
const Registro<Remessa>& HeaderArquivo240()
{
    static const Registro<Remessa> r(
        "header de arquivo", 240,
        {
            Const(X(1, 8, "banco, lote e registro"), QStringLiteral("04100000")),
            Vazio(9, 9),
            Por(X(18, 1, "tipo de inscrição"), [](const Remessa& r) -> Valor { return TipoInscricaoCedente(r); }),
            Por(Z(19, 14, "inscrição"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(Ced(r)); }),
            Por(Z(33, 13, "convênio"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Convenio); }),
            Vazio(46, 7),
            Por(Z(53, 5, "agência"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Agencia()); }),
            Por(X(58, 1, "dígito da agência"), [](const Remessa& r) -> Valor { return Ced(r).AgenciaDigito; }),
            Por(Z(59, 12, "conta"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Conta()); }),
            Por(X(71, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return Ced(r).ContaDigito; }),
            Vazio(72, 1),
            Por(X(73, 30, "nome do beneficiário"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Const(X(103, 30, "nome do banco"), QStringLiteral("BANRISUL")),
            Vazio(133, 10),
            Const(X(143, 1, "remessa"), QStringLiteral("1")),
            Por(X(144, 14, "data e hora de geração"),
                [](const Remessa& r) -> Valor { return r.agora.toString(QStringLiteral("ddMMyyyyHHmmss")); }),
            Por(N(158, 6, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Const(X(164, 8, "versão do layout"), QStringLiteral("04000000")),
            Vazio(172, 69),
        });
    return r;
}

// Second record of the file. The agreement, branch and account sit one position further right than
// in the file header, for example the branch at 54 and not 53, so the two tables cannot share
// these fields.
const Registro<Remessa>& HeaderLote240()
{
    static const Registro<Remessa> r(
        "header de lote", 240,
        {
            Const(X(1, 17, "banco, lote e serviço"), QStringLiteral("04100011R0100020 ")),
            Por(X(18, 1, "tipo de inscrição"), [](const Remessa& r) -> Valor { return TipoInscricaoCedente(r); }),
            Por(Z(19, 15, "inscrição"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(Ced(r)); }),
            Por(Z(34, 13, "convênio"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Convenio); }),
            Vazio(47, 7),
            Por(Z(54, 5, "agência"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Agencia()); }),
            Por(X(59, 1, "dígito da agência"), [](const Remessa& r) -> Valor { return Ced(r).AgenciaDigito; }),
            Por(Z(60, 12, "conta"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Conta()); }),
            Por(X(72, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return Ced(r).ContaDigito; }),
            Vazio(73, 1),
            // right-aligned here, unlike the file header
            Por(XEsquerda(74, 30, "nome do beneficiário"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Vazio(104, 80),
            Por(N(184, 8, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Por(D8(192, "data de gravação"), [](const Remessa& r) -> Valor { return r.agora.date(); }),
            Zerado(200, 8),
            Vazio(208, 33),
        });
    return r;
}

// Segments carry "*****" where the trailer writes their sequence in the batch.
const QString Marcador = QStringLiteral("*****");

// Eight characters, the five of Marcador, the segment letter and a blank make the 15 places. The
// letter thus stands at index 13 and the marker at index 8, which is where
// GerarRegistroTrailler240 looks for them.
CampoR InicioSegmento(const char* segmento)
{
    return Const(X(1, 15, "banco, lote, registro e segmento"),
                 QStringLiteral("04100013") + Marcador + QLatin1String(segmento) + QLatin1Char(' '));
}
// Shared by the three segments, so the records of one title carry the same movement code.
CampoR Movimento() { return Por(N(16, 2, "código de movimento"), [](const Remessa& r) -> Valor { return r.ocorrencia; }); }

// First segment of a title, and the one the trailer counts titles and adds amounts by. Its amount
// at position 86, 15 wide, is read back there, so moving this field means changing
// GerarRegistroTrailler240 as well.
const Registro<Remessa>& SegmentoP()
{
    static const Registro<Remessa> r(
        "segmento P", 240,
        {
            InicioSegmento("P"),
            Movimento(),
            Vazio(18, 20),
            Por(Z(38, 10, "nosso número"),
                [](const Remessa& r) -> Valor {
                   // Goes through the slip's bank object because the table has no TVorqBanrisul at
                   // hand. Number 16 comes back as 00000016.78, and dropping the dot leaves the
                   // ten digits the field holds.
                   return Digitos(r.boleto->Banco().BancoClass().MontarCampoNossoNumero(*r.titulo));
                }),
            Vazio(48, 10),
            Por(X(58, 1, "carteira"), [](const Remessa& r) -> Valor { return r.titulo->Carteira(); }),
            Const(X(59, 4, "forma de cadastramento"), QStringLiteral("1020")),
            Por(X(63, 15, "número do documento"), [](const Remessa& r) -> Valor { return r.titulo->NumeroDocumento; }),
            Por(D8(78, "vencimento"), [](const Remessa& r) -> Valor { return r.titulo->Vencimento(); }),
            Por(V(86, 15, "valor do título"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorDocumento); }),
            Const(N(101, 8, "agência cobradora e espécie"), QStringLiteral("00000002")),
            Por(X(109, 1, "aceite"), [](const Remessa& r) -> Valor { return Aceite(r); }),
            Por(D8(110, "data de emissão"), [](const Remessa& r) -> Valor { return r.titulo->DataProcessamento.date(); }),
            Por(N(118, 1, "código de juros"),
                [](const Remessa& r) -> Valor { return QString::fromLatin1(r.titulo->DataMoraJuros.isValid() ? "1" : "0"); }),
            Por(D8(119, "data de juros"), [](const Remessa& r) -> Valor { return r.titulo->DataMoraJuros; }),
            Por(V(127, 15, "juros"),
                [](const Remessa& r) -> Valor {
                   // The interest code, date and amount hang on the same date. Without a valid one
                   // the code is "0" and the amount zero, so the record never announces an amount
                   // under a code that says there is none.
                   return r.titulo->DataMoraJuros.isValid() ? ReaisNaoNegativos(r.titulo->ValorMoraJuros) : Moeda();
                }),
            Zerado(142, 39),
            Vazio(181, 15),
            Por(X(196, 15, "uso da empresa"), [](const Remessa& r) -> Valor { return r.titulo->NumeroDocumento; }),
            Vazio(211, 10),
            Por(N(221, 3, "protesto"),
                [](const Remessa& r) -> Valor {
                   // A leading "1" marks that there is a protest term: 5 days arrive as "05" and
                   // go out as "105". No term is "000", not "100".
                   return r.diasProtesto == QLatin1String("00") ? QStringLiteral("000") : QStringLiteral("1") + r.diasProtesto;
                }),
            Por(X(224, 1, "instrução 1"), [](const Remessa& r) -> Valor { return r.instrucao1; }),
            Por(Z(225, 3, "instrução 2"), [](const Remessa& r) -> Valor { return r.instrucao2; }),
            Const(X(228, 2, "moeda"), QStringLiteral("09")),
            Zerado(230, 10),
            Vazio(240, 1),
        });
    return r;
}

// Payer data of the title that segment P describes; written right after it in the same item.
const Registro<Remessa>& SegmentoQ()
{
    static const Registro<Remessa> r(
        "segmento Q", 240,
        {
            InicioSegmento("Q"),
            Movimento(),
            Por(X(18, 1, "tipo de inscrição do pagador"),
                [](const Remessa& r) -> Valor {
                   // One character in this layout, where the CNAB 400 record has "01", "02" and
                   // "99".
                   const TVorqPessoa p = r.titulo->Sacado.Pessoa;
                   return p == pFisica ? QStringLiteral("1") : p == pJuridica ? QStringLiteral("2") : QStringLiteral("9");
                }),
            Por(Z(19, 15, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(*r.titulo); }),
            Por(X(34, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.NomeSacado; }),
            Por(X(74, 40, "endereço do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Logradouro; }),
            Por(X(114, 15, "bairro"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Bairro; }),
            Por(X(129, 8, "CEP"),
                [](const Remessa& r) -> Valor {
                   // Works on a copy, as the title is constant. The field is eight wide, so
                   // 12345-678 goes out as 12345678.
                   QString cep = r.titulo->Sacado.CEP;
                   const auto hifen = cep.indexOf(QLatin1Char('-'));
                   if (hifen >= 0)
                       cep.remove(hifen, 1);
                   return cep;
                }),
            Por(X(137, 15, "cidade"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Cidade; }),
            Por(X(152, 2, "UF"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.UF; }),
            Zerado(154, 16),
            Vazio(170, 40),
            Zerado(210, 3),
            Vazio(213, 28),
        });
    return r;
}

// Carries the fine, and GerarRegistroTransacao240 adds it only for a title whose fine percentage
// is above zero. The fine code is therefore a constant and has no value for "no fine".
const Registro<Remessa>& SegmentoR()
{
    static const Registro<Remessa> r(
        "segmento R", 240,
        {
            InicioSegmento("R"),
            Movimento(),
            Zerado(18, 48),
            Const(X(66, 1, "código da multa"), QStringLiteral("1")),
            Por(D8(67, "data da multa"), [](const Remessa& r) -> Valor { return r.titulo->DataInicioMulta(); }),
            Por(V(75, 15, "valor da multa"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorMulta()); }),
            Vazio(90, 90),
            Zerado(180, 28),
            Vazio(208, 33),
        });
    return r;
}

// Filled from what GerarRegistroTrailler240 counted in the finished segments, so it cannot be
// written before the last title.
const Registro<Remessa>& TrailerLote240()
{
    static const Registro<Remessa> r(
        "trailer de lote", 240,
        {
            Const(X(1, 8, "banco, lote e registro"), QStringLiteral("04100015")),
            Vazio(9, 9),
            Por(N(18, 6, "registros do lote"), [](const Remessa& r) -> Valor { return r.registrosLote; }),
            Por(N(24, 6, "quantidade de títulos"), [](const Remessa& r) -> Valor { return r.titulos; }),
            Por(N(30, 17, "valor total"), [](const Remessa& r) -> Valor { return r.total; }),
            Zerado(47, 77),
            Vazio(124, 117),
        });
    return r;
}

const Registro<Remessa>& TrailerArquivo240()
{
    // The file has two records more than the batch: its own header and this trailer. A batch of 5
    // records makes a file of 7.
    static const Registro<Remessa> r =
        TrailerArquivoPadrao240<Remessa>(Const(N(1, 3, "banco"), QStringLiteral("041")), [](const Remessa& r) -> Valor { return r.registrosLote + 2; }, true);
    return r;
}

// ---- returns ------------------------------------------------------------------------------

struct Retorno {
    // Gives the field functions the bank's code table, needed to turn an occurrence number into a
    // type.
    TVorqBanrisul* banco = nullptr;
    // Points at the title just created in the slip's list, which owns it. A new Retorno is made
    // for each title.
    TVorqTitulo* titulo = nullptr;
};

// Reading is split in two: Valores cuts and checks a line without touching a title, and Aplicar
// then runs the functions on one. A field declared with Lido has no function, and the caller
// fetches its value by position. LerRetorno400 takes the rejection reasons with back(), so that
// field has to remain the last.
const RegistroLido<Retorno>& Detalhe400()
{
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            Para(N(63, 8, "nosso número"), [](Retorno& r, const Valor& v) {
                // Passing through a number drops the zero filling: 00000016 is handed on as "16".
                r.titulo->setNossoNumero(QString::number(Inteiro(v)));
            }),
            Para(N(109, 2, "ocorrência"), [](Retorno& r, const Valor& v) {
                // The type has to be in place before AdicionarMotivos runs, because the text of a
                // reason depends on it.
                r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v)));
            }),
            Para(D6(111, "data da ocorrência"), [](Retorno& r, const Valor& v) { r.titulo->DataOcorrencia = Data(v); }),
            Para(X(117, 10, "número do documento"), [](Retorno& r, const Valor& v) {
                r.titulo->SeuNumero = Texto(v);
                r.titulo->NumeroDocumento = Texto(v);
            }),
            Para(D6(147, "vencimento"), [](Retorno& r, const Valor& v) {
                // A blank or zeroed date leaves the due date as it is instead of replacing it with
                // an invalid one. The credit date below has the same guard.
                if (Data(v).isValid())
                    r.titulo->setVencimento(Data(v));
            }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(V(176, 13, "despesas de cobrança"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(189, 13, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor recebido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros de mora"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(280, 13, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Para(D6(296, "data do crédito"), [](Retorno& r, const Valor& v) {
                if (Data(v).isValid())
                    r.titulo->DataCredito = Data(v);
            }),
            Lido(X(383, 10, "motivos de rejeição")),
        });
    return r;
}

// The fields with Lido need work that a single function cannot do, so LerRetorno240 handles them.
// It picks them with the two index constants below and with back(), which ties it to the order of
// this list: the reasons must stay at the end.
const RegistroLido<Retorno>& SegmentoT()
{
    static const RegistroLido<Retorno> r(
        "segmento T", 240,
        {
            Para(N(16, 2, "código de movimento"), [](Retorno& r, const Valor& v) {
                r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v)));
            }),
            Lido(X(38, 20, "nosso número")),
            Para(X(58, 1, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(X(59, 15, "número do documento"), [](Retorno& r, const Valor& v) {
                r.titulo->NumeroDocumento = Texto(v).trimmed();
                r.titulo->SeuNumero = r.titulo->NumeroDocumento;
            }),
            Para(D8(74, "vencimento"), [](Retorno& r, const Valor& v) {
                if (Data(v).isValid())
                    r.titulo->setVencimento(Data(v));
            }),
            Para(V(82, 15, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Lido(X(133, 16, "inscrição do pagador")),
            Para(X(149, 40, "nome do pagador"), [](Retorno& r, const Valor& v) { r.titulo->Sacado.NomeSacado = Texto(v).trimmed(); }),
            Para(V(199, 15, "tarifa"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Lido(X(214, 10, "motivos de rejeição")),
        });
    return r;
}
// Places in the list of SegmentoT counted from 0, not positions in the line. Adding or removing a
// field before either one means changing these numbers.
constexpr size_t IndiceNossoNumeroT = 1;
constexpr size_t IndiceInscricaoT = 6;

// Payment figures of the title in the segment T just before it. They are applied after T's; the
// occurrence date comes from here alone, so a T without a U leaves it unset.
const RegistroLido<Retorno>& SegmentoU()
{
    static const RegistroLido<Retorno> r(
        "segmento U", 240,
        {
            Para(V(18, 15, "juros"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(33, 15, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(48, 15, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(63, 15, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(93, 15, "valor líquido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(108, 15, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(123, 15, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Para(D8(138, "data da ocorrência"), [](Retorno& r, const Valor& v) { r.titulo->DataOcorrencia = Data(v); }),
            Para(D8(146, "data do crédito"), [](Retorno& r, const Valor& v) { r.titulo->DataCredito = Data(v); }),
        });
    return r;
}

// Reasons of two characters each; a pair of blanks is no reason.
void AdicionarMotivos(TVorqBanrisul& banco, TVorqTitulo& t, const QString& campo)
{
    // A ten-character field holds up to five reasons: "0102  AA  " gives 01, 02 and AA. The bound
    // leaves out a lone last character, which would not make a pair.
    for (int k = 0; k + 2 <= campo.size(); k += 2) {
        const QString par = campo.mid(k, 2);
        if (par == QLatin1String("  "))
            continue;
        // Code and text are appended together, so the two lists keep matching places. The type
        // must already be set on the title, which is why the callers run Aplicar first.
        t.MotivoRejeicaoComando.append(par);
        t.DescricaoMotivoRejeicaoComando.append(banco.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, par.trimmed()));
    }
}

QString Mensagem(const ErroCnab& e) { return e.Mensagem(); }
QString Mensagem(const EVorqBoleto& e) { return e.Mensagem(); }

} // namespace

TVorqBanrisul::TVorqBanrisul(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    // Both return readers compare this with the number in the file's header; 041 there reads as
    // 41. The name below goes into their error messages.
    FNumero = 41;
    FDigito = 8;
    FNome = QStringLiteral("Banrisul");
    // The same eight places to which the bar code, the slip and the check digits fill the number.
    FTamanhoMaximoNossoNum = 8;
    FTamanhoAgencia = 4;
    // Seven, because the beneficiary code without its check digits stands in the account's place;
    // LerRetorno400 stores it there.
    FTamanhoConta = 7;
    FTamanhoCarteira = 1;
    FCodigosMoraAceitos = QStringLiteral("01");
    // Removes what the list may already hold, so that it ends up with this one entry of two lines.
    FOrientacoesBanco.clear();
    FOrientacoesBanco.append(QStringLiteral("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200"));
}

// Returns two digits for a key: the first by modulus 10, the second by modulus 11 over the key
// with the first appended. For 00000001 the first sum is 2 and gives 8; then 8 times 2 plus 1
// times 3 is 19, remainder 8, which gives 3, so the result is "83". It serves both the title
// number and the bar code's free field.
QString TVorqBanrisul::CalculaDigitosChaveASBACE(const QString& ChaveASBACESemDigito)
{
    const QString chave = ChaveASBACESemDigito;
    // A character that is no digit counts as zero and raises no error, so a caller that needs pure
    // digits has to check that itself, as MontarCodigoBarras does.
    auto valor = [](QChar c) { return zel::texto::EhDigito(c) ? c.unicode() - u'0' : 0; };

    int soma = 0;
    int peso = 2;
    // Weights 2 and 1 alternate from the right. A product above 9 counts as the sum of its digits,
    // which is the same as taking 9 away: 6 times 2 is 12 and counts 3.
    for (qsizetype i = chave.size() - 1; i >= 0; --i) {
        int p = valor(chave[i]) * peso;
        if (p > 9)
            p -= 9;
        soma += p;
        peso = peso == 2 ? 1 : 2;
    }
    // A sum that is a multiple of ten has to be singled out, since 10 minus 0 would put two
    // characters where one belongs.
    int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;

    // A remainder of 1 has no digit: the first digit moves on and the second is computed again.
    // Ten rounds bring D1 back to where it started, so the loop always ends.
    for (int tentativa = 0; tentativa <= 10; ++tentativa) {
        // The weights run from 2 to 7 from the right and start over, and the first digit takes the
        // weight 2. Key 00000016 starts with 6: 6 times 2, 6 times 3 and 1 times 4 make 34,
        // remainder 1, which has no digit.
        const QString texto = chave + QString::number(d1);
        int s = 0;
        int w = 2;
        for (qsizetype i = texto.size() - 1; i >= 0; --i) {
            s += valor(texto[i]) * w;
            w = w == 7 ? 2 : w + 1;
        }
        const int r = s % 11;
        // Handled apart because 11 minus 0 would have two digits. Remainders 2 to 10 give 9 down
        // to 1 in the next test.
        if (r == 0)
            return QString::number(d1) + QLatin1Char('0');
        if (r > 1)
            return QString::number(d1) + QString::number(11 - r);
        // One more in the first digit raises the sum by 2, turning remainder 1 into 3; going from
        // 9 to 0 lowers it by 18, which gives remainder 5. Either way the second round finds a
        // digit. For 00000016 the 6 becomes 7, the sum 36, the remainder 3 and the result "78".
        d1 = d1 + 1 == 10 ? 0 : d1 + 1;
    }
    throw EVorqBoleto(QStringLiteral("Não foi possível calcular os dígitos da chave %1.").arg(chave));
}

QString TVorqBanrisul::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    // The namespace is spelled out because the plain name would find this method itself. The
    // layout comes from the slip's current setting, so the same type may have another text once
    // that setting changes.
    return banrisul::TipoOcorrenciaToDescricao(TipoOcorrencia, Boleto().LayoutRemessa);
}

TVorqTipoOcorrencia TVorqBanrisul::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // Used while a return is read. LayoutRemessa therefore has to match the file being read, or
    // its codes are looked up in the other layout's table.
    return banrisul::CodOcorrenciaToTipo(Boleto().LayoutRemessa, CodOcorrencia);
}

QString TVorqBanrisul::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return banrisul::TipoOCorrenciaToCod(TipoOcorrencia, Boleto().LayoutRemessa);
}

QString TVorqBanrisul::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, const QString& CodMotivo)
{
    // Reasons are told apart by occurrence type alone; the layout plays no part here, unlike in
    // the three conversions above.
    return banrisul::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

// Code that a remittance record sends for an instruction. The layout is a parameter, and the two
// title writers pass their own instead of the slip's setting. A type without a code in the given
// layout falls back to "01": changing the protest days is "16" in CNAB 400 and "01" in CNAB 240.
QString TVorqBanrisul::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo, TVorqLayoutRemessa Layout)
{
    // The enumerator needs its namespace because the new variable hides it at once; a bare c240 on
    // the right would be the variable itself, not yet set.
    const bool c240 = Layout == vorq::c240;
    switch (Tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaSustarProtesto: return c240 ? QStringLiteral("01") : QStringLiteral("10");
    case toRemessaCancelarInstrucaoProtestoBaixa: return c240 ? QStringLiteral("18") : QStringLiteral("01");
    case toRemessaCancelarInstrucaoProtesto: return c240 ? QStringLiteral("19") : QStringLiteral("01");
    case toRemessaOutrasOcorrencias: return c240 ? QStringLiteral("31") : QStringLiteral("01");
    case toRemessaAlterarNumeroDiasProtesto: return c240 ? QStringLiteral("01") : QStringLiteral("16");
    default: return QStringLiteral("01");
    }
}

QString TVorqBanrisul::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    // Filled before the digits are computed, so that the printed number and the key are the same
    // text. Number 16 gives 00000016.78, and segment P relies on this form having ten digits.
    const QString nn = ZerosEsquerda(ATitulo.NossoNumero(), 8, "nosso número");
    return nn + QLatin1Char('.') + CalculaDigitosChaveASBACE(nn);
}

QString TVorqBanrisul::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    const TVorqCedente& c = Boleto().Cedente();
    // The code's seven digits and its two check digits: 123456.7.89.
    const QString codigo = NoLugar(c.CodigoCedente, 9, "código do cedente");
    // Branch 1234 with digit 5 and code 123456789 print as 1234-5/123456.7.89. The cuts go by
    // position, so the code is expected as bare digits, without its dots.
    return NoLugar(c.Agencia(), 4, "agência") + QLatin1Char('-') + NoLugar(c.AgenciaDigito, 1, "dígito da agência") +
           QLatin1Char('/') + codigo.left(6) + QLatin1Char('.') + codigo.mid(6, 1) + QLatin1Char('.') + codigo.mid(7, 2);
}

// Builds 43 digits, works out the general check digit over them and inserts it as the fifth, for
// 44 in all. Bad input ends in an exception, not in a code of another length.
QString TVorqBanrisul::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    const QString produto = c.ResponEmissao == tbCliEmite ? QStringLiteral("2") : QStringLiteral("1");
    // The bank's free part: one product digit, a 1, four of branch, seven of code, eight of number
    // and two closing digits make 23. Issued by the customer, with branch 1234, code 123456789 and
    // number 16, it is 21123412345670000001640.
    const QString livre23 = produto + QLatin1Char('1') + ZerosEsquerda(c.Agencia().trimmed(), 4, "agência") +
                            CodigoSemDigitos(c.CodigoCedente) +
                            ZerosEsquerda(ATitulo.NossoNumero(), 8, "nosso número") + QStringLiteral("40");
    // Four fixed digits, four of due factor, ten of amount, the 23 above and their two check
    // digits make 43. The width given for the amount is a minimum: a value of more than ten digits
    // lengthens the text and is caught by the size test below.
    const QString corpo = QStringLiteral("0419") + FatorVencimento(ATitulo.Vencimento()) +
                          QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) + livre23 +
                          CalculaDigitosChaveASBACE(livre23);
    // A branch, code or number wider than the bank's fields would give a code no bank reads.
    bool digitos = corpo.size() == 43;
    // Needed besides the size test because the check digit routine takes other characters for
    // zero, so a letter in the branch would pass unnoticed.
    for (QChar ch : corpo)
        digitos = digitos && zel::texto::EhDigito(ch);
    if (!digitos)
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: agência, código do "
                                         "cedente ou nosso número fora do formato do banco %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    QString dv = DigitoCodigoBarras(corpo);
    bool ok = false;
    const int n = dv.toInt(&ok);
    // The fifth place holds 1 to 9. A result that is no number or lies outside that range is
    // replaced by 1.
    if (!ok || n < 1 || n > 9)
        dv = QStringLiteral("1");
    return corpo.left(4) + dv + corpo.mid(4);
}

void TVorqBanrisul::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    // The total lives in the object between calls. Without this reset a second file would start
    // with the first one's amount.
    FTotal400Centavos = 0;
    Remessa r;
    r.boleto = &Boleto();
    r.agora = QDateTime::currentDateTime();
    ARemessa.append(Header400().Escrever(r));
}

void TVorqBanrisul::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    // The layout is fixed to c400 and not taken from the slip, since this method writes nothing
    // else.
    r.ocorrencia = CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo, c400);
    // The instructions the bank expects from the protest and fine; worked out for the record only,
    // the title keeps what the user gave it.
    r.codigoMora = ATitulo.CodigoMora().trimmed().isEmpty() ? QStringLiteral("0") : ATitulo.CodigoMora().trimmed();
    const QDate protesto = ATitulo.DataProtesto();
    // The title's own first instruction counts only when there is a protest date after the due
    // date, and "09" stands in when it is blank. In the other case the record carries "23"
    // whatever the title says.
    if (protesto.isValid() && protesto > ATitulo.Vencimento())
        r.instrucao1 = ATitulo.Instrucao1.trimmed().isEmpty() ? QStringLiteral("09") : ATitulo.Instrucao1.trimmed();
    else
        r.instrucao1 = QStringLiteral("23");
    r.instrucao2 = ATitulo.Instrucao2.trimmed();
    // A fine adds "18" only where the user left the second instruction empty; a given one is kept
    // even when there is a fine.
    if (ATitulo.PercentualMulta > 0 && r.instrucao2.isEmpty())
        r.instrucao2 = QStringLiteral("18");
    // Either of these two calls may refuse the title for a term above 99 days. That happens before
    // the line is written, so the list and the total are still untouched.
    r.diasJuros = DiasDoisDigitos(ATitulo, ATitulo.DataMoraJuros, QStringLiteral("juros"));
    r.diasProtesto = DiasDoisDigitos(ATitulo, protesto, QStringLiteral("protesto"));
    // Taken from the lines already in the list, so the list must hold this file's records alone,
    // header first. The first title gets 2, following the constant 000001 of the header.
    r.sequencia = ARemessa.size() + 1;
    // The record is written in full before the list and the total change. If a field refuses its
    // value, the exception leaves both in step.
    const QString linha = Transacao400().Escrever(r);
    ARemessa.append(linha);
    // Adds the amount through the same conversion the record's field uses, so the trailer's total
    // equals the sum of the lines.
    FTotal400Centavos += Centavos(ReaisNaoNegativos(ATitulo.ValorDocumento));
}

void TVorqBanrisul::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.total = FTotal400Centavos;
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(r));
}

QString TVorqBanrisul::GerarRegistroHeader240(int NumeroRemessa)
{
    // Both headers are written from one Remessa, so they carry the same number and the same moment
    // even when the clock passes midnight between them.
    Remessa r;
    r.boleto = &Boleto();
    r.numeroRemessa = NumeroRemessa;
    r.agora = QDateTime::currentDateTime();
    return HeaderArquivo240().Escrever(r) + CRLF + HeaderLote240().Escrever(r);
}

// Returns the segments of one title as one text, P and Q and, with a fine, R. Their sequence
// fields still hold Marcador, because a title does not know how many segments came before it; the
// text is not ready to send until GerarRegistroTrailler240 has numbered it.
QString TVorqBanrisul::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    r.ocorrencia = CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo, c240);
    const QDate protesto = ATitulo.DataProtesto();
    // Set beforehand because segment P takes "00" for no protest; an empty text would be joined to
    // its leading "1".
    r.diasProtesto = QStringLiteral("00");
    if (protesto.isValid() && ATitulo.Vencimento().isValid() && protesto > ATitulo.Vencimento())
        r.diasProtesto = DiasDoisDigitos(ATitulo, protesto, QStringLiteral("protesto"));
    // The field has a single place in this layout, hence a one-character default and not the
    // two-digit codes of the CNAB 400 record.
    r.instrucao1 = ATitulo.Instrucao1.trimmed().isEmpty() ? QStringLiteral("1") : CodigoDeUmaPosicao(ATitulo.Instrucao1);
    r.instrucao2 = ATitulo.Instrucao2.trimmed();
    QString item = SegmentoP().Escrever(r) + CRLF + SegmentoQ().Escrever(r);
    if (ATitulo.PercentualMulta > 0)
        item += CRLF + SegmentoR().Escrever(r);
    return item;
}

// Finishes the file: changes the items of the list in place, then returns both trailers as text
// without adding them. It runs once, after the last title. A second run would find no markers left
// and count no segments, giving a batch of 2 records.
QString TVorqBanrisul::GerarRegistroTrailler240(QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    qint64 sequencia = 0;
    qint64 segmentos = 0;
    for (QString& item : ARemessa) {
        QStringList registros = item.split(CRLF);
        // The letter at index 13 tells a title's item, which starts with segment P. The size test
        // keeps at() within the text for shorter items.
        if (item.size() >= 14 && item.at(13) == QLatin1Char('P')) {
            ++r.titulos;
            // The amount is read back from the written record, so the total follows what the file
            // really says. Position 86 and width 15 are those of the field in SegmentoP.
            r.total += LerInteiro(registros.first(), 0, 86, 15, "valor do título");
        }
        // Only the placeholder of a record's sequence field is numbered: the same five characters
        // inside a document number or a name stay as they are.
        bool mudou = false;
        for (QString& registro : registros) {
            if (registro.mid(8, 5) == Marcador) {
                // Replaces five characters with five, so the record keeps its length. Numbering
                // runs on across the titles: with a fine on the first title, its segments are
                // 00001 to 00003 and the next title starts at 00004.
                registro.replace(8, 5, QStringLiteral("%1").arg(++sequencia, 5, 10, QLatin1Char('0')));
                ++segmentos;
                mudou = true;
            }
        }
        if (mudou)
            item = registros.join(CRLF);
    }
    // Adds the batch header and the batch trailer. Three segments give 5 here.
    r.registrosLote = segmentos + 2;
    return TrailerLote240().Escrever(r) + CRLF + TrailerArquivo240().Escrever(r);
}

// Reads a CNAB 400 return in three steps: checks the header against the bank and the beneficiary,
// parses the detail lines, and only then stores the file's data and rebuilds the title list. The
// previous titles of the slip are dropped.
void TVorqBanrisul::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    // value() gives an empty text for an empty list, where the index operator would reach outside
    // it.
    const QString& header = ARetorno.value(0);
    if (LerInteiro(header, 1, 77, 3, "número do banco") != FNumero)
        throw EVorqBoleto(QLatin1Char('"') + b.NomeArqRetorno + QLatin1Char('"') +
                          QStringLiteral(" não é um arquivo de retorno do(a) ") + FNome.toUpper());
    const QString nome = LerTexto(header, 1, 47, 30, "nome do beneficiário").trimmed();
    const QString agencia = LerTexto(header, 1, 27, 4, "agência").trimmed();
    const QString codigo = LerTexto(header, 1, 31, 9, "código do beneficiário").trimmed();
    bool ok = false;
    const int numeroArquivo = LerTexto(header, 1, 386, 9, "número do arquivo").trimmed().toInt(&ok);
    const QDate dataArquivo = Data(LerCampo(header, 1, D6(95, "data de gravação")));

    TVorqCedente& c = b.Cedente();
    // With LeCedenteRetorno set, the beneficiary in the file is taken over without comparison.
    // Otherwise branch and code must match the registration, leading zeros aside, so 0123 equals
    // 123.
    if (!b.LeCedenteRetorno && (!MesmoNumero(agencia, Digitos(c.Agencia())) || !MesmoNumero(codigo, Digitos(c.CodigoCedente))))
        throw EVorqBoleto(QStringLiteral("Agência\\Conta do arquivo inválido"));

    // Every detail is read and checked before anything changes: a bad line leaves the
    // beneficiary and the titles as they were.
    const auto& detalhe = Detalhe400();
    // Keeps the line's index beside its values, because the occurrence code is read again from the
    // line when the titles are filled.
    std::vector<std::pair<int, std::vector<Valor>>> detalhes;
    // The first line is the header and the last the trailer, so both are outside the loop. Lines
    // that do not begin with 1 are passed over. The number given to Valores counts from 1, as a
    // user would count lines.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i)
        if (ARetorno[i].startsWith(QLatin1Char('1')))
            detalhes.emplace_back(i, detalhe.Valores(ARetorno[i], i + 1));

    // A file number that is not numeric becomes 0 and does not stop the reading.
    b.NumeroArquivo = ok ? numeroArquivo : 0;
    b.DataArquivo = dataArquivo;
    c.Nome = nome;
    // Document, agreement and check digits are not read from this header, so they end up empty in
    // the beneficiary. A caller that still needs the registered ones has to keep them.
    c.setCNPJCPF(QString());
    c.Convenio.clear();
    c.setAgencia(agencia);
    c.AgenciaDigito.clear();
    c.setConta(CodigoSemDigitos(codigo));
    c.ContaDigito.clear();

    b.ListadeBoletos().Clear();
    for (const auto& [i, valores] : detalhes) {
        Retorno ctx{this, &b.CriarTituloNaLista()};
        detalhe.Aplicar(valores, ctx);
        TVorqTitulo& t = *ctx.titulo;
        const qint64 ocorrencia = LerInteiro(ARetorno[i], i + 1, 109, 2);
        // Reasons are taken for these three codes alone. The test uses the number in the file and
        // not the mapped type, since unknown codes share one type.
        if (ocorrencia == 3 || ocorrencia == 16 || ocorrencia == 18)
            AdicionarMotivos(*this, t, Texto(valores.back()));
    }
}

// Reads a CNAB 240 return, where a title is a segment T usually followed by a U. Unlike in the 400
// reader, a bad title does not stop the others: its error is noted, the readable titles stay in
// the list, and one exception with the collected messages is thrown at the end. A caller that
// catches it finds those titles in the slip.
void TVorqBanrisul::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    if (LerInteiro(header, 1, 1, 3, "número do banco") != FNumero)
        throw EVorqBoleto(QLatin1Char('"') + b.NomeArqRetorno + QLatin1Char('"') +
                          QStringLiteral(" não é um arquivo de retorno do(a) ") + FNome.toUpper());
    // The second line is the batch header. The agreement, branch and account come from there, at
    // the positions HeaderLote240 writes them.
    const QString lote = ARetorno.value(1);
    const QString nome = LerTexto(header, 1, 73, 30, "nome do beneficiário").trimmed();
    bool ok = false;
    const int numeroArquivo = LerTexto(header, 1, 158, 6, "número do arquivo").trimmed().toInt(&ok);
    const QDate dataArquivo = Data(LerCampo(header, 1, D8(144, "data de geração")));
    // Whatever is not "1" is taken as a company.
    const TVorqPessoaCedente tipoInscricao = LerTexto(header, 1, 18, 1, "tipo de inscrição") == QLatin1String("1") ? pFisica : pJuridica;
    const QString inscricao = InscricaoDoRetorno(LerTexto(lote, 2, 19, 14, "inscrição"), tipoInscricao, b.Cedente().CNPJCPF());
    const QString documento = FormatarCNPJouCPF(inscricao);
    const QString convenio = LerTexto(lote, 2, 34, 13, "convênio").trimmed();
    const QString agencia = LerTexto(lote, 2, 54, 5, "agência").trimmed();
    const QString agenciaDigito = LerTexto(lote, 2, 59, 1, "dígito da agência").trimmed();
    const QString conta = LerTexto(lote, 2, 60, 12, "conta").trimmed();
    const QString contaDigito = LerTexto(lote, 2, 72, 1, "dígito da conta").trimmed();
    const QDate dataCredito = Data(LerCampo(lote, 2, D8(200, "data do crédito")));
    b.NumeroArquivo = ok ? numeroArquivo : 0;
    b.DataArquivo = dataArquivo;
    b.DataCreditoLanc = dataCredito;

    // Opening line of the errors below, put together once so that those of the beneficiary and of
    // the titles name the file in the same way.
    const QString falha = QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno ") + QLatin1Char('"') +
                          b.NomeArqRetorno + QLatin1Char('"') + QStringLiteral(" do(a) ") + FNome.toUpper();
    try {
        TVorqCedente& c = b.Cedente();
        // The comparisons come before the first assignment to the beneficiary, so a file of
        // somebody else leaves the registration and the title list alone.
        if (!b.LeCedenteRetorno) {
            if (inscricao != InscricaoSemMarcas(c.CNPJCPF()))
                throw EVorqBoleto(QStringLiteral("CNPJ/CPF do arquivo diferente do cedente."));
            if (!MesmoNumero(agencia, Digitos(c.Agencia())) || !MesmoNumero(conta, Digitos(c.Conta())))
                throw EVorqBoleto(QStringLiteral("Agência/Conta do arquivo diferente do cedente."));
        }
        c.Nome = nome;
        c.setTipoInscricao(tipoInscricao);
        c.setCNPJCPF(documento);
        c.Convenio = convenio;
        c.setAgencia(agencia);
        c.AgenciaDigito = agenciaDigito;
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        b.ListadeBoletos().Clear();
    } catch (const EVorqBoleto& e) {
        throw EVorqBoleto(falha + CRLF + e.Mensagem());
    } catch (const ErroCnab& e) {
        throw EVorqBoleto(falha + CRLF + e.Mensagem());
    }

    QStringList erros;
    const auto& segT = SegmentoT();
    const auto& segU = SegmentoU();
    // The first two lines are headers and the last two trailers. A title's T can stand no later
    // than the fourth line from the end, so the line after it exists: with 10 lines the last index
    // is 6, and index 7 may be its U.
    for (int i = 2; i < int(ARetorno.size()) - 3; ++i) {
        const QString& l = ARetorno[i];
        // The size is tested first, as at() must not go past the end of a short line. Segments
        // other than T are skipped here; a U is read together with its T.
        if (l.size() < 14 || l.at(13) != QLatin1Char('T'))
            continue;
        try {
            const auto valoresT = segT.Valores(l, i + 1);
            // Only a U carries the payment; an optional segment (Y and the like) read as one would
            // give the title another segment's figures.
            const QString& u = ARetorno[i + 1];
            const bool temU = u.size() >= 14 && u.at(13) == QLatin1Char('U');
            // Without a U the list stays empty, and it must not be applied; the same flag guards
            // that call below.
            const auto valoresU = temU ? segU.Valores(u, i + 2) : std::vector<Valor>();
            const QString nosso = Texto(valoresT[IndiceNossoNumeroT]).trimmed();
            const QString digitosNosso = Digitos(nosso);
            // Checked before the title is created, like the parsing of both segments, so a line
            // refused up to this point adds no half-filled title to the list.
            if (digitosNosso.size() > CalcularTamMaximoNossoNumero(QString(), digitosNosso))
                throw EVorqBoleto(QStringLiteral("Tamanho Máximo do Nosso Número é: ") +
                                  QString::number(CalcularTamMaximoNossoNumero(QString(), digitosNosso)));
            Retorno ctx{this, &b.CriarTituloNaLista()};
            TVorqTitulo& t = *ctx.titulo;
            segT.Aplicar(valoresT, ctx);
            // Done here because the field has no function of its own in the table. The text is the
            // trimmed one, with the zeros it has in the file.
            t.setNossoNumero(nosso);
            // Index 132 is position 133, the first character of the registration field. That field
            // is 16 wide: the type, then 15 places with the number at the right.
            const QString pessoa = l.mid(132, 1);
            const QString inscricao = Texto(valoresT[IndiceInscricaoT]);
            if (pessoa == QLatin1String("1")) {
                t.Sacado.Pessoa = pFisica;
                // A person's number is the last 11 of the 16 characters, so it starts at index 5.
                // A company's 14 start at index 2, and other types keep the full 15 from index 1.
                t.Sacado.CNPJCPF = inscricao.mid(5, 11);
            } else if (pessoa == QLatin1String("2")) {
                t.Sacado.Pessoa = pJuridica;
                t.Sacado.CNPJCPF = inscricao.mid(2, 14);
            } else {
                t.Sacado.Pessoa = pOutras;
                t.Sacado.CNPJCPF = inscricao.mid(1, 15);
            }
            // Comes after segT.Aplicar, which sets the occurrence type used to pick the texts.
            // Here the reasons are taken for whatever occurrence the line has.
            AdicionarMotivos(*this, t, Texto(valoresT.back()));
            if (temU)
                segU.Aplicar(valoresU, ctx);
        } catch (const EVorqBoleto& e) {
            // Names both lines of the pair, counted from 1, as the error may lie in the T or in
            // the line after it.
            erros << QStringLiteral("Linhas %1 e %2: %3").arg(i + 1).arg(i + 2).arg(Mensagem(e));
        } catch (const ErroCnab& e) {
            erros << QStringLiteral("Linhas %1 e %2: %3").arg(i + 1).arg(i + 2).arg(Mensagem(e));
        }
    }
    if (!erros.isEmpty())
        throw EVorqBoleto(falha + CRLF + erros.join(CRLF));
}

} // namespace vorq
