/*
 * Writes remittances and reads returns of bank 104 in CNAB 240 and CNAB 400, and builds the
 * numbers printed on the slip and its bar code. Record layouts are constant field lists; the
 * writing methods fill a Remessa with computed values and hand it to them, and the readers apply a
 * Retorno to each title. Header, titles and trailer must be written in that order, since counts
 * and sequences come from the list built so far. The readers check the file's header before
 * changing the beneficiary or clearing the titles. The check digit methods share FModulo, which
 * each one resets first.
 */
#include "bank_slips/banks/caixa_sicob/vorq_banco_caixa_sicob.h"

#include "bank_slips/banks/caixa_sicob/caixa_sicob_tabelas.h"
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

namespace tabelas = caixa_sicob;

namespace {

// An amount in cents taken to whole reais, halves to even as the amounts in cents are.
qint64 ReaisInteiros(qint64 centavos)
{
    qint64 q = centavos / 100;
    const qint64 r = centavos % 100;
    // The remainder has the sign of the amount, so negative amounts need the mirrored test below.
    // 250 has q = 2 and r = 50 and stays 2; 350 has q = 3 and becomes 4; 251 becomes 3; -350 has q
    // = -3 and r = -50 and becomes -4.
    if (r > 50 || (r == 50 && q % 2 != 0))
        ++q;
    else if (r < -50 || (r == -50 && q % 2 != 0))
        --q;
    return q;
}

// Filled on the left with `c`; a longer text keeps its first characters.
QString Esquerda(const QString& t, int tamanho, QChar c = QLatin1Char('0'))
{
    return t.size() >= tamanho ? t.left(tamanho) : QString(tamanho - t.size(), c) + t;
}

// The first three characters of the agreement read as a number (0 when they are not one).
bool Convenio870(const QString& convenio)
{
    bool ok = false;
    const int n = convenio.left(3).toInt(&ok);
    return ok && n == 870;
}

// Days from `de` to `ate` in a field of `digitos` digits; a longer term would be cut into
// another one, so it is refused.
QString Dias(const QDate& de, const QDate& ate, int digitos, const TVorqTitulo& t, const QString& oQue)
{
    // The callers come here only when `ate` is later than `de`, so the count is at least 1 and
    // zero remains free to mean that no term was given.
    const qint64 dias = de.daysTo(ate);
    qint64 maximo = 1;
    for (int i = 0; i < digitos; ++i)
        maximo *= 10;
    // `maximo` is ten to the power of the digits: with two digits it is 100, so 99 days pass and
    // 100 are refused, with 99 named in the message as the limit.
    if (dias >= maximo)
        throw EVorqBoleto(QStringLiteral("Título %1: no máximo %2 dias para %3 (informado: %4).")
                              .arg(t.NumeroDocumento.trimmed())
                              .arg(maximo - 1)
                              .arg(oQue)
                              .arg(dias));
    // Zero-filled to the full width, so 5 days give "05" in two digits and "005" in three. That is
    // the form the segment P compares with "00" and "000".
    return QStringLiteral("%1").arg(dias, digitos, 10, QLatin1Char('0'));
}

// Tells a date that was really given from an unset one: an invalid date and 30/12/1899 or earlier
// both count as not given.
bool Positiva(const QDate& d) { return d.isValid() && d > QDate(1899, 12, 30); }

// ---- records ------------------------------------------------------------------------------

struct Remessa {
    // Borrowed pointers: the boleto and the title have to outlive the writing of the record. Ced
    // and Tit dereference them without a check.
    const TVorqBoleto* boleto = nullptr;
    // Set only when the records of a title are written. Header and trailer layouts must not use
    // Tit, because this is null for them.
    const TVorqTitulo* titulo = nullptr;
    // Read from the clock once per header, so the date and time in the file header and the date in
    // the batch header agree even when midnight passes between the two records.
    QDateTime agora;
    qint64 numeroRemessa = 0;
    // In CNAB 240 the number of the record inside the batch, in CNAB 400 the number of the line in
    // the file. It has to be set again before each record is written.
    qint64 sequencia = 0;
    // Number of titles, from which the CNAB 240 trailers work out their record counts.
    qint64 titulos = 0;
    // beneficiary check digits and codes
    QString dvComAgencia, dvSemAgencia, dvAgenciaCodigo, codigoCedente16;
    // Texts prepared by the method that writes the title. Not each layout uses each of them:
    // `instrucao1` and `carteira` go only into the CNAB 400 detail, `diasBaixa` only into the
    // segment P.
    QString movimento, especie, nossoNumero, digitoNosso, diasProtesto, diasBaixa, instrucao1, carteira;
    // Whole reais, without cents, and written only in the CNAB 400 detail.
    qint64 multa = 0;
};

using CampoR = Campo<Remessa>;

const TVorqCedente& Ced(const Remessa& r) { return r.boleto->Cedente(); }
const TVorqTitulo& Tit(const Remessa& r) { return *r.titulo; }

QString TipoInscricao(const Remessa& r) { return Ced(r).TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2"); }
// Unlike TipoInscricao, which knows just two answers, this one gives "9" for a person who is
// neither an individual nor a company.
QString Pessoa1(TVorqPessoa p) { return p == pFisica ? QStringLiteral("1") : p == pJuridica ? QStringLiteral("2") : QStringLiteral("9"); }

CampoR Banco() { return Const(X(1, 3, "banco"), QStringLiteral("104")); }
CampoR Lote() { return Const(X(4, 4, "lote"), QStringLiteral("0001")); }

// The layout is built on the first call and kept. It holds no data of a particular file: the
// lambdas take their values from the Remessa given to Escrever. Fields are given as start position
// and width, counted from 1, and have to cover the 240 positions without gaps or overlaps: the
// type of registration is at 18, so the registration number starts at 19 with 14 positions and the
// branch follows at 33.
const Registro<Remessa>& HeaderArquivo()
{
    static const Registro<Remessa> r(
        "header de arquivo", 240,
        {
            Banco(),
            Const(X(4, 4, "lote"), QStringLiteral("0000")),
            Const(X(8, 1, "tipo de registro"), QStringLiteral("0")),
            Vazio(9, 9),
            Por(X(18, 1, "tipo de inscrição"), [](const Remessa& r) -> Valor { return TipoInscricao(r); }),
            // A CPF or CNPJ is a number: zero-filled on the left like every other.
            Por(Z(19, 14, "inscrição"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(Ced(r)); }),
            Por(Z(33, 4, "agência"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Agencia().right(4)); }),
            Por(ZerosDireita(37, 11, "código do cedente"), [](const Remessa& r) -> Valor { return Ced(r).CodigoCedente; }),
            Por(X(48, 1, "DV com agência"), [](const Remessa& r) -> Valor { return r.dvComAgencia; }),
            Vazio(49, 4),
            Por(Z(53, 5, "agência"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Agencia()); }),
            Por(Z(58, 1, "DV da agência"), [](const Remessa& r) -> Valor { return Ced(r).AgenciaDigito; }),
            Por(Z(59, 12, "código do cedente"), [](const Remessa& r) -> Valor { return Ced(r).CodigoCedente.right(8); }),
            Por(X(71, 1, "DV sem agência"), [](const Remessa& r) -> Valor { return r.dvSemAgencia; }),
            Por(X(72, 1, "DV agência/código"), [](const Remessa& r) -> Valor { return r.dvAgenciaCodigo; }),
            Por(X(73, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Const(X(103, 40, "nome do banco"), QStringLiteral("CAIXA ECONOMICA FEDERAL")),
            Const(X(143, 1, "remessa"), QStringLiteral("1")),
            Por(D8(144, "data de geração"), [](const Remessa& r) -> Valor { return r.agora.date(); }),
            Por(X(152, 6, "hora de geração"), [](const Remessa& r) -> Valor { return r.agora.toString(QStringLiteral("HHmmss")); }),
            Por(N(158, 6, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Const(X(164, 3, "versão do layout"), QStringLiteral("030")),
            Const(X(167, 5, "densidade"), QStringLiteral("00000")),
            Vazio(172, 20),
            Por(X(192, 20, "situação"),
                [](const Remessa& r) -> Valor {
                   // The only field that tells a test file from a production one.
                   return QString(r.boleto->Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"));
                }),
            Vazio(212, 29),
        });
    return r;
}

// Repeats the beneficiary block of the file header one position further on, because the
// registration number has 15 positions here and not 14: the branch starts at 34 instead of 33, and
// the company name at 74 instead of 73. A change to one block usually has to be made in the other
// with that shift.
const Registro<Remessa>& HeaderLote()
{
    static const Registro<Remessa> r(
        "header de lote", 240,
        {
            Banco(),
            Lote(),
            Const(X(8, 1, "tipo de registro"), QStringLiteral("1")),
            Const(X(9, 1, "operação"), QStringLiteral("R")),
            Const(X(10, 2, "serviço"), QStringLiteral("01")),
            Const(X(12, 2, "zeros"), QStringLiteral("00")),
            Const(X(14, 3, "versão do lote"), QStringLiteral("020")),
            Vazio(17, 1),
            Por(X(18, 1, "tipo de inscrição"), [](const Remessa& r) -> Valor { return TipoInscricao(r); }),
            Por(Z(19, 15, "inscrição"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(Ced(r)); }),
            Por(Z(34, 4, "agência"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Agencia().right(4)); }),
            Por(ZerosDireita(38, 11, "código do cedente"), [](const Remessa& r) -> Valor { return Ced(r).CodigoCedente; }),
            Por(X(49, 1, "DV com agência"), [](const Remessa& r) -> Valor { return r.dvComAgencia; }),
            Vazio(50, 4),
            Por(Z(54, 5, "agência"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Agencia()); }),
            Por(Z(59, 1, "DV da agência"), [](const Remessa& r) -> Valor { return Ced(r).AgenciaDigito; }),
            Por(Z(60, 12, "código do cedente"), [](const Remessa& r) -> Valor { return Ced(r).CodigoCedente.right(8); }),
            Por(X(72, 1, "DV sem agência"), [](const Remessa& r) -> Valor { return r.dvSemAgencia; }),
            Por(X(73, 1, "DV agência/código"), [](const Remessa& r) -> Valor { return r.dvAgenciaCodigo; }),
            Por(X(74, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Vazio(104, 40),
            Vazio(144, 40),
            Por(N(184, 8, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Por(D8(192, "data de gravação"), [](const Remessa& r) -> Valor { return r.agora.date(); }),
            Zerado(200, 8),
            Vazio(208, 33),
        });
    return r;
}

// Two codes in one field of two positions, the first for who issues the slip and the second for
// who distributes it.
QString Emissao(TVorqResponEmissao e)
{
    switch (e) {
    case tbCliEmite: return QStringLiteral("22");
    case tbBancoEmite: return QStringLiteral("11");
    case tbBancoReemite: return QStringLiteral("41");
    case tbBancoNaoReemite: return QStringLiteral("52");
    }
    // Reached only by a value outside the four cases, which is then treated like tbCliEmite.
    return QStringLiteral("22");
}

CampoR Detalhe()
{
    return Const(X(8, 1, "tipo de registro"), QStringLiteral("3"));
}

// First of the three records of a title, with its amounts, dates and terms. The protest and
// write-off codes are derived by comparing the day texts with "00" and "000", so those must hold
// exactly these zeros when there is no term; an empty text would be taken as a term. The nosso
// número and its check digit share one field of 11 positions, which a number of ten digits fills
// exactly.
const Registro<Remessa>& SegmentoP()
{
    static const Registro<Remessa> r(
        "segmento P", 240,
        {
            Banco(),
            Lote(),
            Detalhe(),
            Por(N(9, 5, "sequência"), [](const Remessa& r) -> Valor { return r.sequencia; }),
            Const(X(14, 1, "segmento"), QStringLiteral("P")),
            Vazio(15, 1),
            Por(X(16, 2, "movimento"), [](const Remessa& r) -> Valor { return r.movimento; }),
            Por(Z(18, 5, "agência"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Agencia()); }),
            Por(Z(23, 1, "DV da agência"), [](const Remessa& r) -> Valor { return Ced(r).AgenciaDigito; }),
            Por(Z(24, 12, "código do cedente"), [](const Remessa& r) -> Valor { return Ced(r).CodigoCedente.right(8); }),
            Por(X(36, 1, "DV sem agência"), [](const Remessa& r) -> Valor { return r.dvSemAgencia; }),
            Por(X(37, 1, "DV agência/código"), [](const Remessa& r) -> Valor { return r.dvAgenciaCodigo; }),
            Vazio(38, 9),
            Por(Z(47, 11, "nosso número"), [](const Remessa& r) -> Valor { return r.nossoNumero + r.digitoNosso; }),
            Const(X(58, 1, "carteira"), QStringLiteral("1")),
            Const(X(59, 1, "cadastramento"), QStringLiteral("1")),
            Const(X(60, 1, "documento"), QStringLiteral("2")),
            Por(X(61, 2, "emissão e distribuição"), [](const Remessa& r) -> Valor { return Emissao(Ced(r).ResponEmissao); }),
            Por(X(63, 11, "número do documento"), [](const Remessa& r) -> Valor { return Tit(r).NumeroDocumento; }),
            Vazio(74, 4),
            Por(D8(78, "vencimento"), [](const Remessa& r) -> Valor { return Tit(r).Vencimento(); }),
            Por(V(86, 15, "valor do título"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorDocumento); }),
            Zerado(101, 5),
            Const(X(106, 1, "dígito da agência cobradora"), QStringLiteral("0")),
            Por(X(107, 2, "espécie"), [](const Remessa& r) -> Valor { return r.especie; }),
            Por(X(109, 1, "aceite"),
                [](const Remessa& r) -> Valor { return QString(Tit(r).Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N")); }),
            Por(D8(110, "data de emissão"), [](const Remessa& r) -> Valor { return Tit(r).DataDocumento; }),
            Por(X(118, 1, "código de juros"),
                [](const Remessa& r) -> Valor { return QString(Tit(r).ValorMoraJuros > 0 ? QStringLiteral("1") : QStringLiteral("0")); }),
            Por(D8(119, "data de juros"),
                [](const Remessa& r) -> Valor {
                   const TVorqTitulo& t = Tit(r);
                   // Without interest the date stays empty even if the title carries one, in step
                   // with the code "0" written just before it.
                   if (!(t.ValorMoraJuros > 0))
                       return QDate();
                   // A date given on the title wins; otherwise interest runs from the day after
                   // the due date, so a title due on 10/03 gets 11/03.
                   if (Positiva(t.DataMoraJuros))
                       return t.DataMoraJuros;
                   return t.Vencimento().isValid() ? t.Vencimento().addDays(1) : QDate();
                }),
            Por(V(127, 15, "juros"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorMoraJuros); }),
            Por(X(142, 1, "código de desconto"),
                [](const Remessa& r) -> Valor { return QString(Tit(r).ValorDesconto > 0 ? QStringLiteral("1") : QStringLiteral("0")); }),
            Por(D8(143, "data do desconto"),
                [](const Remessa& r) -> Valor {
                   const TVorqTitulo& t = Tit(r);
                   // A discount without a usable date still goes out with code "1" and its amount,
                   // but with an empty date.
                   return t.ValorDesconto > 0 && Positiva(t.DataDesconto) ? t.DataDesconto : QDate();
                }),
            Por(V(151, 15, "desconto"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorDesconto); }),
            Por(V(166, 15, "IOF"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorIOF); }),
            Por(V(181, 15, "abatimento"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorAbatimento); }),
            Por(X(196, 25, "uso da empresa"),
                [](const Remessa& r) -> Valor {
                   const TVorqTitulo& t = Tit(r);
                   // The company's own number identifies the title; when it is blank the document
                   // number takes its place, so this field can still lead back to the title. The
                   // CNAB 400 detail has no such replacement.
                   return t.SeuNumero.trimmed().isEmpty() ? t.NumeroDocumento : t.SeuNumero;
                }),
            Por(X(221, 1, "código de protesto"),
                [](const Remessa& r) -> Valor { return QString(r.diasProtesto != QLatin1String("00") ? QStringLiteral("1") : QStringLiteral("3")); }),
            Por(N(222, 2, "dias de protesto"), [](const Remessa& r) -> Valor { return r.diasProtesto; }),
            Por(X(224, 1, "código de baixa"),
                [](const Remessa& r) -> Valor { return QString(r.diasBaixa != QLatin1String("000") ? QStringLiteral("1") : QStringLiteral("2")); }),
            Por(N(225, 3, "dias de baixa"), [](const Remessa& r) -> Valor { return r.diasBaixa; }),
            Const(X(228, 2, "moeda"), QStringLiteral("09")),
            Vazio(230, 11),
        });
    return r;
}

// Second record of a title, with the payer and the guarantor. It repeats the movement code of the
// segment P, since both describe the same instruction.
const Registro<Remessa>& SegmentoQ()
{
    static const Registro<Remessa> r(
        "segmento Q", 240,
        {
            Banco(),
            Lote(),
            Detalhe(),
            Por(N(9, 5, "sequência"), [](const Remessa& r) -> Valor { return r.sequencia; }),
            Const(X(14, 1, "segmento"), QStringLiteral("Q")),
            Vazio(15, 1),
            Por(X(16, 2, "movimento"), [](const Remessa& r) -> Valor { return r.movimento; }),
            Por(X(18, 1, "tipo de inscrição do pagador"), [](const Remessa& r) -> Valor { return Pessoa1(Tit(r).Sacado.Pessoa); }),
            Por(Z(19, 15, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(Tit(r)); }),
            Por(X(34, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.NomeSacado; }),
            Por(X(74, 40, "endereço do pagador"),
                [](const Remessa& r) -> Valor {
                   const TVorqSacado& s = Tit(r).Sacado;
                   // Joined without trimming, so a missing number or complement leaves extra
                   // blanks inside the address. The CNAB 400 detail trims the three parts and puts
                   // a comma after the street.
                   return s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento;
                }),
            Por(X(114, 15, "bairro"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.Bairro; }),
            Por(Z(129, 8, "CEP"), [](const Remessa& r) -> Valor { return Digitos(Tit(r).Sacado.CEP); }),
            Por(X(137, 15, "cidade"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.Cidade; }),
            Por(X(152, 2, "UF"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.UF; }),
            Por(X(154, 1, "tipo de inscrição do avalista"),
                [](const Remessa& r) -> Valor { return Pessoa1(Tit(r).Sacado.SacadoAvalista.Pessoa); }),
            Por(Z(155, 15, "inscrição do avalista"),
                [](const Remessa& r) -> Valor { return InscricaoDoAvalista(Tit(r)); }),
            Por(X(170, 40, "nome do avalista"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.SacadoAvalista.NomeAvalista; }),
            Vazio(210, 31),
        });
    return r;
}

// Third record of a title, with the fine as a percentage; the CNAB 400 detail carries it as an
// amount. It is written even when there is no fine, with code "0", because the sequence numbers
// and both trailer counts rely on three records for each title.
const Registro<Remessa>& SegmentoR()
{
    static const Registro<Remessa> r(
        "segmento R", 240,
        {
            Banco(),
            Lote(),
            Detalhe(),
            Por(N(9, 5, "sequência"), [](const Remessa& r) -> Valor { return r.sequencia; }),
            Const(X(14, 1, "segmento"), QStringLiteral("R")),
            Vazio(15, 1),
            Por(X(16, 2, "movimento"), [](const Remessa& r) -> Valor { return r.movimento; }),
            Vazio(18, 48),
            Por(X(66, 1, "código da multa"),
                [](const Remessa& r) -> Valor { return QString(Tit(r).PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0")); }),
            Por(D8(67, "data da multa"),
                [](const Remessa& r) -> Valor { return Tit(r).DataInicioMultaSeHouver(); }),
            Por(V(75, 15, "percentual da multa"), [](const Remessa& r) -> Valor { return Reais(Tit(r).PercentualMulta); }),
            Vazio(90, 151),
        });
    return r;
}

// The count covers three segments for each title plus the header and the trailer of the batch. It
// has to change if a title ever gets more or fewer records.
const Registro<Remessa>& TrailerLote()
{
    static const Registro<Remessa> r(
        "trailer de lote", 240,
        {
            Banco(),
            Lote(),
            Const(X(8, 1, "tipo de registro"), QStringLiteral("5")),
            Vazio(9, 9),
            Por(N(18, 6, "registros no lote"), [](const Remessa& r) -> Valor { return 3 * r.titulos + 2; }),
            Zerado(24, 6),
            Zerado(30, 17),
            Vazio(47, 6),
            Vazio(53, 17),
            Zerado(70, 6),
            Zerado(76, 17),
            Vazio(93, 148),
        });
    return r;
}

const Registro<Remessa>& TrailerArquivo()
{
    // Counts the records of the batch and adds the file header and the file trailer, hence 4 where
    // the batch trailer adds 2.
    static const Registro<Remessa> r =
        TrailerArquivoPadrao240<Remessa>(Banco(), [](const Remessa& r) -> Valor { return 3 * r.titulos + 4; }, false);
    return r;
}

// ---- CNAB 400 -------------------------------------------------------------------------------

const Registro<Remessa>& Header400()
{
    // The sequence is fixed at 000001 because this is the first line of the file. The detail and
    // trailer lines number themselves from the size of the list, so the header has to be appended
    // to an empty list for the numbers to run on.
    static const Registro<Remessa> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação"), QStringLiteral("01REMESSA01")),
            Const(X(12, 15, "serviço"), QStringLiteral("COBRANCA")),
            Por(Z(27, 16, "código do cedente"), [](const Remessa& r) -> Valor { return r.codigoCedente16; }),
            Vazio(43, 4),
            Por(X(47, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Const(X(77, 3, "banco"), QStringLiteral("104")),
            Const(X(80, 15, "nome do banco"), QStringLiteral("C ECON FEDERAL")),
            Por(D6(95, "data de gravação"), [](const Remessa& r) -> Valor { return r.agora.date(); }),
            Vazio(101, 289),
            Por(N(390, 5, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Const(X(395, 6, "sequência"), QStringLiteral("000001")),
        },
        true);
    return r;
}

// The record has room for one line of 30 positions, so the text ends at the first line break,
// wherever it comes from: a new item of the list or a break inside an item. A first item "Sem
// juros\r\nApós 30 dias" gives "Sem juros", and an empty first item followed by others gives an
// empty text.
QString PrimeiraLinha(const QStringList& mensagem)
{
    const QString texto = mensagem.join(QLatin1Char('\n'));
    if (texto.isEmpty())
        return {};
    qsizetype fim = 0;
    // Stops at a carriage return as well, so that one from a "\r\n" never ends up inside the
    // fixed-width record.
    while (fim < texto.size() && texto[fim] != QLatin1Char('\r') && texto[fim] != QLatin1Char('\n'))
        ++fim;
    return texto.left(fim);
}

// One line holds the whole title. Its first character is "7" when the agreement has more than six
// characters and "1" otherwise, and LerRetorno400 accepts lines with these same two. The payer's
// postcode is filled with blanks on the left, not with zeros as in the segment Q. The fine goes
// out as an amount in whole reais, already computed in the Remessa.
const Registro<Remessa>& Detalhe400()
{
    static const Registro<Remessa> r(
        "detalhe", 400,
        {
            Por(X(1, 1, "tipo de registro"),
                [](const Remessa& r) -> Valor { return QString(Ced(r).Convenio.trimmed().size() > 6 ? QStringLiteral("7") : QStringLiteral("1")); }),
            Por(X(2, 2, "tipo de inscrição"),
                [](const Remessa& r) -> Valor { return QString(Ced(r).TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02")); }),
            Por(Z(4, 14, "inscrição"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(Ced(r)); }),
            Por(Z(18, 16, "código do cedente"), [](const Remessa& r) -> Valor { return r.codigoCedente16; }),
            Vazio(34, 2),
            Const(X(36, 2, "zeros"), QStringLiteral("00")),
            Por(X(38, 25, "uso da empresa"), [](const Remessa& r) -> Valor { return Tit(r).SeuNumero; }),
            Por(X(63, 10, "nosso número"), [](const Remessa& r) -> Valor { return Esquerda(r.nossoNumero, 10, QLatin1Char(' ')); }),
            Por(X(73, 1, "DV do nosso número"), [](const Remessa& r) -> Valor { return r.digitoNosso; }),
            Vazio(74, 3),
            Por(X(77, 30, "mensagem"), [](const Remessa& r) -> Valor { return PrimeiraLinha(Tit(r).Mensagem); }),
            Por(Z(107, 2, "carteira"), [](const Remessa& r) -> Valor { return r.carteira; }),
            Por(X(109, 2, "movimento"), [](const Remessa& r) -> Valor { return r.movimento; }),
            Por(X(111, 10, "número do documento"), [](const Remessa& r) -> Valor { return Tit(r).NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Remessa& r) -> Valor { return Tit(r).Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorDocumento); }),
            Const(X(140, 3, "banco"), QStringLiteral("104")),
            Const(X(143, 5, "agência cobradora"), QStringLiteral("00000")),
            Por(Z(148, 2, "espécie"), [](const Remessa& r) -> Valor { return r.especie; }),
            Por(X(150, 1, "aceite"),
                [](const Remessa& r) -> Valor { return QString(Tit(r).Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N")); }),
            Por(D6(151, "data de emissão"), [](const Remessa& r) -> Valor { return Tit(r).DataDocumento; }),
            Por(Z(157, 2, "instrução 1"), [](const Remessa& r) -> Valor { return r.instrucao1; }),
            Por(Z(159, 2, "instrução 2"), [](const Remessa& r) -> Valor { return Tit(r).Instrucao2.trimmed(); }),
            Por(V(161, 13, "juros"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorMoraJuros); }),
            Por(X(174, 6, "data do desconto"),
                [](const Remessa& r) -> Valor {
                   // Written as text and not as a date field, because two of its three outcomes
                   // are markers that are not dates.
                   const TVorqTitulo& t = Tit(r);
                   // Zero means there is no discount at all, so a date on the title is ignored.
                   if (!(t.ValorDesconto != 0))
                       return QStringLiteral("000000");
                   // A discount whose date is invalid or not later than 01/01/2000 gets the marker
                   // 777777 instead of a date.
                   if (!t.DataDesconto.isValid() || t.DataDesconto <= QDate(2000, 1, 1))
                       return QStringLiteral("777777");
                   return t.DataDesconto.toString(QStringLiteral("ddMMyy"));
                }),
            Por(V(180, 13, "desconto"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorDesconto); }),
            Por(V(193, 13, "IOF"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorIOF); }),
            Por(V(206, 13, "abatimento"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorAbatimento); }),
            Por(X(219, 2, "tipo de inscrição do pagador"),
                [](const Remessa& r) -> Valor { return QString(Tit(r).Sacado.Pessoa == pFisica ? QStringLiteral("01") : QStringLiteral("02")); }),
            Por(Z(221, 14, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(Tit(r)); }),
            Por(X(235, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.NomeSacado; }),
            Por(X(275, 40, "endereço do pagador"),
                [](const Remessa& r) -> Valor {
                   const TVorqSacado& s = Tit(r).Sacado;
                   return s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + QLatin1Char(' ') + s.Complemento.trimmed();
                }),
            Por(X(315, 12, "bairro"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.Bairro; }),
            Por(X(327, 8, "CEP"), [](const Remessa& r) -> Valor { return Esquerda(Digitos(Tit(r).Sacado.CEP), 8, QLatin1Char(' ')); }),
            Por(X(335, 15, "cidade"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.Cidade.trimmed(); }),
            Por(X(350, 2, "UF"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.UF; }),
            Por(D6(352, "data de juros"),
                [](const Remessa& r) -> Valor {
                   const TVorqTitulo& t = Tit(r);
                   // Here the date is left empty when the title gives none; the segment P falls
                   // back to the day after the due date.
                   return t.ValorMoraJuros > 0 && Positiva(t.DataMoraJuros) ? t.DataMoraJuros : QDate();
                }),
            Por(N(358, 10, "multa"), [](const Remessa& r) -> Valor { return r.multa; }),
            Por(X(368, 22, "nome do pagador"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.NomeSacado; }),
            Const(X(390, 2, "zeros"), QStringLiteral("00")),
            Por(N(392, 2, "dias de protesto"), [](const Remessa& r) -> Valor { return r.diasProtesto; }),
            Const(X(394, 1, "moeda"), QStringLiteral("1")),
            Sequencial400(),
        },
        true);
    return r;
}

const Registro<Remessa>& Trailer400()
{
    static const Registro<Remessa> r = TrailerPadrao400<Remessa>(Sequencial400());
    return r;
}

// ---- returns --------------------------------------------------------------------------------

struct Retorno {
    // Needed to translate the occurrence code, a translation that depends on the layout set in the
    // boleto.
    TVorqCaixaEconomicaSICOB* banco = nullptr;
    // The title being filled, already created in the boleto's list; this struct does not own it.
    TVorqTitulo* titulo = nullptr;
};

// Fields of the segment T and the place each one goes in the title. The reason code is only read,
// not stored, and has to stay the last field, because LerRetorno240 fetches it with
// valores.back().
const RegistroLido<Retorno>& SegmentoT()
{
    static const RegistroLido<Retorno> r(
        "segmento T", 240,
        {
            Para(N(16, 2, "código de movimento"),
                 [](Retorno& r, const Valor& v) { r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            // The bank's nosso número without its check digit, so returns match open titles.
            Para(X(47, 10, "nosso número"),
                 [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Digitos(Texto(v))); }),
            Para(X(59, 11, "seu número"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Para(D8(74, "vencimento"),
                 [](Retorno& r, const Valor& v) {
                     // A due date that is zero or blank in the file leaves the title's own value
                     // alone.
                     if (Data(v).isValid())
                         r.titulo->setVencimento(Data(v));
                 }),
            Para(V(82, 15, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(X(106, 25, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(V(199, 15, "tarifa"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Lido(X(214, 2, "motivo")),
        });
    return r;
}

// Fields of a CNAB 400 return line. The two credit date fields are read here without being stored:
// LerRetorno400 decides whether the date counts. The nosso número is taken with 11 positions, so
// it includes the check digit that the segment T leaves out.
const RegistroLido<Retorno>& Detalhe400Retorno()
{
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            // The 25 positions the remittance wrote it in (one further would take in the nosso
            // número's first digit).
            Para(X(38, 25, "uso da empresa"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Para(X(63, 11, "nosso número"), [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Texto(v)); }),
            Para(N(109, 2, "código de ocorrência"),
                 [](Retorno& r, const Valor& v) { r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            Para(D6(111, "data da ocorrência"), [](Retorno& r, const Valor& v) { r.titulo->DataOcorrencia = Data(v); }),
            Para(X(117, 10, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D6(147, "vencimento"),
                 [](Retorno& r, const Valor& v) {
                     if (Data(v).isValid())
                         r.titulo->setVencimento(Data(v));
                 }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Lido(N(176, 6, "data do crédito (controle)")),
            Para(V(182, 7, "despesas de cobrança"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(189, 13, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor recebido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(280, 13, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Lido(D6(294, "data do crédito")),
        });
    return r;
}

// Gives -1 for text that is not a number. A test for a value above zero therefore treats blanks,
// letters and zeros alike, as a field that was not filled in.
qint64 ComoNumero(const QString& t)
{
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

} // namespace

TVorqCaixaEconomicaSICOB::TVorqCaixaEconomicaSICOB(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FDigito = 0;
    FNome = QStringLiteral("Caixa Economica Federal");
    FNumero = 104;
    // Zero to start with; the return readers set the size for each title they create.
    FTamanhoMaximoNossoNum = 0;
    FTamanhoAgencia = 5;
    FTamanhoConta = 8;
    // Emptied first, so that only this bank's text remains.
    FOrientacoesBanco.clear();
    FOrientacoesBanco.append(QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
                                            "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
                                            "Ouvidoria: 0800 725 7474\r\n"
                                            "     www.caixa.gov.br      "));
}

QString TVorqCaixaEconomicaSICOB::LocalPagamentoPadrao() const
{
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}

// The sizes match what FormatarNossoNumero builds: "8" plus 14 digits makes 15, and "9" plus 9
// digits makes 10. For other cases the number's own length is the limit. The return readers pass
// an empty number, so they get 15, 10 or 0.
int TVorqCaixaEconomicaSICOB::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                                            const QString& Convenio)
{
    if (Convenio870(Convenio) && Carteira == QLatin1String("SR"))
        return 15;
    if (Carteira == QLatin1String("CR"))
        return 10;
    return int(NossoNumero.size());
}

// An unlisted wallet, "CS" among them, becomes 11. In the CNAB 400 remittance that means the title
// is sent without a nosso número.
int TVorqCaixaEconomicaSICOB::CodigoCarteira(const QString& Carteira)
{
    if (Carteira == QLatin1String("CR"))
        return 12;
    if (Carteira == QLatin1String("SR"))
        return 14;
    if (Carteira == QLatin1String("DE"))
        return 41;
    return 11;
}

// Puts the prefix of the wallet before the last digits of the number and fills the gap on the
// left. The number 123 becomes "9000000123" in the general case, "0000000123" for "CS" and "82"
// followed by five blanks and 123 for "SR".
QString TVorqCaixaEconomicaSICOB::FormatarNossoNumero(const TVorqTitulo& VorqTitulo)
{
    const QString d = Digitos(VorqTitulo.NossoNumero());
    const QString carteira = VorqTitulo.Carteira();
    const TVorqCedente& c = Boleto().Cedente();
    if (carteira == QLatin1String("SR")) {
        // Both conditions are required for the 15-character form; an agreement 870 without the
        // electronic wallet type takes the shorter form below.
        if (Convenio870(c.Convenio) && c.TipoCarteira == tctEletronica)
            return QStringLiteral("8") + Esquerda(d.right(14), 14, QLatin1Char(' '));
        // Filled with blanks for the printed field. A caller that needs a purely numeric value has
        // to deal with them, as MontarCodigoBarras does by putting zeros in their place.
        return QStringLiteral("82") + Esquerda(d.right(8), 8, QLatin1Char(' '));
    }
    if (carteira == QLatin1String("CS"))
        return Esquerda(d.right(10), 10);
    return QStringLiteral("9") + Esquerda(d.right(9), 9);
}

// The result stays in cents in both layouts, so the CNAB 400 value is a multiple of 100: 2050 is
// halfway and goes to the even 2000, 2150 goes to 2200. CNAB 240 keeps the cents as they are.
qint64 TVorqCaixaEconomicaSICOB::MultaNaRemessa(TVorqLayoutRemessa Layout, qint64 Centavos) const
{
    return Layout == c400 ? ReaisInteiros(Centavos) * 100 : Centavos;
}

QString TVorqCaixaEconomicaSICOB::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    // FModulo is shared by the check digit methods and keeps its settings between calls. The reset
    // has to come before the two multipliers, or it would undo them.
    FModulo.CalculoPadrao();
    FModulo.MultIni() = 9;
    FModulo.MultFim() = 2;
    // Digits drops the blanks of the "SR" forms, so the digit is computed on the numerals alone:
    // "82     123" is taken as 82123.
    FModulo.Documento = Digitos(FormatarNossoNumero(ATitulo));
    FModulo.Calcular();
    const int r = FModulo.ModuloFinal();
    // Uses the remainder itself and not DigitoFinal. A remainder of 10 would take two characters,
    // so it is written as "0" and the digit keeps its single position.
    return r == 10 ? QStringLiteral("0") : QString::number(r);
}

// The title is not used; the digit depends on the beneficiary alone, and that is why the writing
// methods may pass any title of the list. With the branch, four digits of it and up to 11 of the
// code go in: "01234" and "87000000123" give "123487000000123". Without it, only the last eight of
// the code do.
QString TVorqCaixaEconomicaSICOB::CalcularDVCedente(const TVorqTitulo&, bool UsaAgencia)
{
    const TVorqCedente& c = Boleto().Cedente();
    // The reset is required here, since CalcularDigitoVerificador leaves its own multipliers in
    // FModulo.
    FModulo.CalculoPadrao();
    FModulo.Documento = UsaAgencia ? c.Agencia().right(4) + c.CodigoCedente.right(11) : c.CodigoCedente.right(8);
    FModulo.Calcular();
    return QString::number(FModulo.DigitoFinal());
}

// Digit over the branch and the code together, with the code zero-filled to 8 or 12 positions. The
// longer form moves the branch four places to the left, so the two can give different digits for
// the same beneficiary. The file and batch headers use the short form and the segment P the long
// one.
QString TVorqCaixaEconomicaSICOB::CalcularDVAgenciaCodigo(bool CodigoCurto)
{
    const TVorqCedente& c = Boleto().Cedente();
    FModulo.CalculoPadrao();
    FModulo.Documento = c.Agencia() + Esquerda(c.CodigoCedente.right(8), CodigoCurto ? 8 : 12);
    FModulo.Calcular();
    return QString::number(FModulo.DigitoFinal());
}

// Goes from the type to the code and from the code to the text, both with the boleto's layout. A
// type missing from that layout's table gives an empty code and then an empty description.
QString TVorqCaixaEconomicaSICOB::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    const TVorqLayoutRemessa layout = Boleto().LayoutRemessa;
    return tabelas::DescricaoCodigo(layout, tabelas::TipoOCorrenciaToCod(layout, TipoOcorrencia));
}

// The layout comes from the boleto and not from the file being read, so LayoutRemessa must match
// the return file; otherwise its codes are translated with the other table.
TVorqTipoOcorrencia TVorqCaixaEconomicaSICOB::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return tabelas::CodOcorrenciaToTipo(Boleto().LayoutRemessa, CodOcorrencia);
}

QString TVorqCaixaEconomicaSICOB::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return tabelas::TipoOCorrenciaToCod(Boleto().LayoutRemessa, TipoOcorrencia);
}

QString TVorqCaixaEconomicaSICOB::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return tabelas::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

// Form used for printing, with the blanks of the "SR" numbers left in.
QString TVorqCaixaEconomicaSICOB::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return FormatarNossoNumero(ATitulo) + QLatin1Char('-') + CalcularDigitoVerificador(ATitulo);
}

// Builds branch, the three digits that start the last 11 of the code, the last eight and the check
// digit: branch "01234" and code "87000000123" give "1234.870.00000123-" and the digit. Without
// the punctuation these are 4 + 3 + 8 + 1 = 16 digits, the exact width of the beneficiary field in
// the CNAB 400 records.
QString TVorqCaixaEconomicaSICOB::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const QString codigo = c.CodigoCedente;
    // For a code longer than 11 characters the start moves right, to 1 for a code of 12; qMax
    // keeps it from going below zero for a shorter one.
    const qsizetype inicio = qMax<qsizetype>(0, codigo.size() - 11);
    return c.Agencia().right(4) + QLatin1Char('.') + codigo.mid(inicio, 3) + QLatin1Char('.') + codigo.right(8) + QLatin1Char('-') +
           CalcularDVCedente(ATitulo, true);
}

// Composes 43 digits and puts the check digit in as the fifth: "1049", the due date factor, ten
// digits of cents and a free part of 25. The method throws instead of returning a bar code of
// another length.
QString TVorqCaixaEconomicaSICOB::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    // The printed field pads the SR numbers with blanks; the bar code carries digits only.
    const QString n = FormatarNossoNumero(ATitulo).replace(QLatin1Char(' '), QLatin1Char('0'));
    const QString codigo = Esquerda(c.CodigoCedente.right(11), 11);
    const QString agencia = c.Agencia().right(4);
    // Both forms have 25 digits. A ten-digit number goes first: 10 + 4 + 11. A 15-digit one gives
    // 5 + 4 + 2 + 14, where the right-hand 14 leave out its leading "8".
    const QString livre = n.size() <= 11 ? n + agencia + codigo : codigo.right(5) + agencia + QStringLiteral("87") + n.right(14);
    const QString semDigito = QStringLiteral("1049") + FatorVencimento(ATitulo.Vencimento()) +
                              QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) + livre;
    // The padding fills short values but does not cut long ones, so an amount above ten digits, or
    // a branch with fewer than four, shows up here as a wrong length. The loop then catches
    // letters, which the length alone would let through.
    bool valido = semDigito.size() == 43;
    for (QChar ch : semDigito)
        valido = valido && zel::texto::EhDigito(ch);
    if (!valido)
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: agência, código do "
                                         "cedente ou nosso número fora do formato do banco %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    // The digit is computed on the 43 digits without it, then placed between the fourth and the
    // fifth of them.
    return semDigito.left(4) + DigitoCodigoBarras(semDigito) + semDigito.mid(4);
}

// ---- CNAB 240 -------------------------------------------------------------------------------

QString TVorqCaixaEconomicaSICOB::GerarRegistroHeader240(int NumeroRemessa)
{
    // Returns two records joined by a line break, the file header and the batch header, as a
    // single item. The trailer relies on that when it counts the titles.
    Remessa r;
    r.boleto = &Boleto();
    r.agora = QDateTime::currentDateTime();
    r.numeroRemessa = NumeroRemessa;
    const TVorqTitulo* primeiro = r.boleto->ListadeBoletos().Count() > 0 ? &r.boleto->ListadeBoletos()[0] : nullptr;
    // The check digit methods ask for a title, and a file without titles makes no sense either, so
    // an empty list is refused before anything is written.
    if (!primeiro)
        throw EVorqBoleto(QStringLiteral("Lista de Boletos está vazia"));
    r.dvComAgencia = CalcularDVCedente(*primeiro, true);
    r.dvSemAgencia = CalcularDVCedente(*primeiro, false);
    // The header takes the form with eight positions, unlike GerarRegistroTransacao240.
    r.dvAgenciaCodigo = CalcularDVAgenciaCodigo(true);
    return HeaderArquivo().Escrever(r) + QStringLiteral("\r\n") + HeaderLote().Escrever(r);
}

QString TVorqCaixaEconomicaSICOB::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    // Writes the three segments of one title from a single Remessa, in which only the sequence
    // changes between them. The title has to belong to the boleto's list, because its position
    // there gives the record numbers.
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    // Looked up by address, so a copy of a listed title is not found and is refused.
    const int i = r.boleto->ListadeBoletos().IndexOf(&ATitulo);
    if (i < 0)
        throw EVorqBoleto(QStringLiteral("Título fora da lista de boletos."));
    r.dvSemAgencia = CalcularDVCedente(r.boleto->ListadeBoletos()[0], false);
    r.dvAgenciaCodigo = CalcularDVAgenciaCodigo(false);
    r.movimento = tabelas::CodigoMovimento(c240, ATitulo.OcorrenciaOriginal.Tipo);
    r.especie = tabelas::CodigoEspecie(c240, ATitulo.EspecieDoc);
    r.nossoNumero = FormatarNossoNumero(ATitulo);
    r.digitoNosso = CalcularDigitoVerificador(ATitulo);

    const QDate venc = ATitulo.Vencimento();
    const QDate protesto = ATitulo.DataProtesto();
    // Set before the test because the segment P compares with this exact text to choose the
    // protest code. It remains when there is no protest date, no valid due date, or a protest date
    // that is not after the due date.
    r.diasProtesto = QStringLiteral("00");
    if (Positiva(protesto) && venc.isValid() && protesto > venc)
        r.diasProtesto = Dias(venc, protesto, 2, ATitulo, QStringLiteral("protesto"));
    r.diasBaixa = QStringLiteral("000");
    // Same rule as for the protest, with three digits: up to 999 days pass, and a longer term
    // makes Dias throw before any segment is written.
    if (Positiva(ATitulo.DataBaixa) && venc.isValid() && ATitulo.DataBaixa > venc)
        r.diasBaixa = Dias(venc, ATitulo.DataBaixa, 3, ATitulo, QStringLiteral("baixa"));

    // Each title takes three consecutive numbers from its index: the first gets 1, 2 and 3, and
    // the third, with index 2, gets 7, 8 and 9. The titles have to be written in list order for
    // the numbers to rise through the file.
    r.sequencia = 3 * i + 1;
    const QString p = SegmentoP().Escrever(r);
    r.sequencia = 3 * i + 2;
    const QString q = SegmentoQ().Escrever(r);
    r.sequencia = 3 * i + 3;
    const QString rr = SegmentoR().Escrever(r);
    // The three records go back as one text, so that a title adds one item to the remittance list
    // and not three.
    return p + QStringLiteral("\r\n") + q + QStringLiteral("\r\n") + rr;
}

QString TVorqCaixaEconomicaSICOB::GerarRegistroTrailler240(QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    // The list holds the header item and one item per title.
    r.titulos = qMax<qint64>(0, ARemessa.size() - 1);
    // With the header item and ten titles the list has 11 items, so the batch trailer reports 3 *
    // 10 + 2 = 32 records and the file trailer 34. A list that is still empty counts as zero
    // titles, not as minus one.
    return TrailerLote().Escrever(r) + QStringLiteral("\r\n") + TrailerArquivo().Escrever(r);
}

// ---- CNAB 400 -------------------------------------------------------------------------------

void TVorqCaixaEconomicaSICOB::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.agora = QDateTime::currentDateTime();
    r.numeroRemessa = NumeroRemessa;
    // The first title is used just below, so an empty list has to be refused before that.
    if (r.boleto->ListadeBoletos().Count() == 0)
        throw EVorqBoleto(QStringLiteral("Lista de Boletos está vazia"));
    // Stripping the dots and the dash from the printed form leaves the 16 digits of the field.
    r.codigoCedente16 = Digitos(MontarCampoCodigoCedente(r.boleto->ListadeBoletos()[0]));
    ARemessa.append(Header400().Escrever(r));
}

void TVorqCaixaEconomicaSICOB::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    // Computes what the detail line needs, writes it and appends it. Unlike the CNAB 240 method,
    // it does not require the title to be in the boleto's list, since the number of the line comes
    // from the remittance list.
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    const TVorqCedente& c = r.boleto->Cedente();
    r.codigoCedente16 = Digitos(MontarCampoCodigoCedente(ATitulo));
    r.movimento = tabelas::CodigoMovimento(c400, ATitulo.OcorrenciaOriginal.Tipo);
    r.especie = tabelas::CodigoEspecie(c400, ATitulo.EspecieDoc);

    const int carteira = CodigoCarteira(ATitulo.Carteira());
    r.carteira = QString::number(carteira);
    // These wallets go out without a number of their own. "CR" gives 12, so it keeps its nosso
    // número only when the client issues the slip; if the bank issues it, ten zeros and a blank
    // digit are sent.
    const bool semNumero = carteira == 11 || carteira == 31 || carteira == 51 ||
                           ((carteira == 12 || carteira == 15 || carteira == 17) && c.ResponEmissao != tbCliEmite);
    if (semNumero) {
        r.nossoNumero = QStringLiteral("0000000000");
        r.digitoNosso = QStringLiteral(" ");
    } else {
        r.nossoNumero = FormatarNossoNumero(ATitulo);
        r.digitoNosso = CalcularDigitoVerificador(ATitulo);
    }

    const QDate venc = ATitulo.Vencimento();
    const QDate protesto = ATitulo.DataProtesto();
    // One condition governs the instruction, the days and the change to the title below, so the
    // three cannot disagree.
    const bool protestar = Positiva(protesto) && venc.isValid() && protesto > venc;
    // The title's first instruction is used only when there is a protest term; without one it is
    // replaced by "07", whatever it says.
    r.instrucao1 = protestar ? ATitulo.Instrucao1.trimmed() : QStringLiteral("07");
    r.diasProtesto = protestar ? Dias(venc, protesto, 2, ATitulo, QStringLiteral("protesto")) : QStringLiteral("00");
    // The fine of the CNAB 400 detail is in whole reais (no cents): 2 % of 1.000,00 is 20.
    r.multa = MultaNaRemessa(c400, CentavosMulta(ATitulo)) / 100;

    // The size before appending, plus one, is the number of this line: with only the header in the
    // list the first title gets 2.
    r.sequencia = ARemessa.size() + 1;
    const QString linha = Detalhe400().Escrever(r);
    // The title then keeps the instruction that was really sent, a change the caller will notice
    // even though the parameter is const. It is made after Escrever, so a title that could not be
    // written stays as it was.
    if (!protestar)
        const_cast<TVorqTitulo&>(ATitulo).Instrucao1 = QStringLiteral("07");
    ARemessa.append(linha);
}

void TVorqCaixaEconomicaSICOB::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    // The trailer is the last line: after a header and ten titles its number is 12.
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(r));
}

// ---- returns --------------------------------------------------------------------------------

void TVorqCaixaEconomicaSICOB::LerRetorno240(const QStringList& ARetorno)
{
    // Reads and checks the two headers first, then updates the beneficiary, and only then replaces
    // the titles. A file refused by these checks therefore leaves the boleto as it was. An error
    // in a later line comes after the list was cleared.
    TVorqBoleto& b = Boleto();
    // value() gives an empty text when the list has no first line, and the length test below
    // refuses it. The reference keeps that temporary alive until the method ends.
    const QString& l1 = ARetorno.value(0);
    // Position 143 is index 142. It holds "2" in a return, while the remittance header writes "1"
    // there, so a remittance opened by mistake is refused. The length has to be tested first for
    // the access to be valid.
    if (l1.size() < 143 || l1.at(142) != QLatin1Char('2'))
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString agencia = LerTexto(l1, 1, 53, 5, "agência").trimmed();
    const QString conta = LerTexto(l1, 1, 63, 8, "conta").trimmed();
    const QString digitoConta = LerTexto(l1, 1, 72, 1, "dígito da conta");
    const QString nome = LerTexto(l1, 1, 73, 30, "nome da empresa").trimmed();
    QDate dataArquivo;
    // A generation date that cannot be read is not a reason to refuse the file, so the error is
    // absorbed and the date left empty.
    try {
        dataArquivo = Data(LerCampo(l1, 1, D8(144, "data de geração")));
    } catch (const ErroCnab&) {
        dataArquivo = QDate(); // 0 when it is not a date
    }
    const qint64 numeroArquivo = ComoNumero(LerTexto(l1, 1, 158, 6, "número do arquivo"));

    const QString l2 = ARetorno.value(1);
    const QString credito = LerTexto(l2, 2, 200, 8, "data do crédito");
    const bool fisica = LerTexto(l2, 2, 18, 1, "tipo de inscrição") == QLatin1String("1");
    const QString documento = InscricaoDoRetorno(LerTexto(l2, 2, 19, 15, "inscrição").trimmed().right(14),
                                                 fisica ? pFisica : pJuridica, b.Cedente().CNPJCPF());
    QDate dataCredito;
    // A field of zeros or blanks means no credit date and is skipped. One with a number has to be
    // a real date: here the error is not absorbed.
    if (ComoNumero(credito) > 0)
        dataCredito = Data(LerCampo(l2, 2, D8(200, "data do crédito")));

    TVorqCedente& c = b.Cedente();
    // Unless the beneficiary is to be taken from the file, the file has to belong to the one
    // configured: first the registration number is compared, then branch and account.
    if (!b.LeCedenteRetorno) {
        if (documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        // The file has five digits for the branch, so "1234" is filled to "01234" before the
        // comparison as text.
        if (agencia != Esquerda(Digitos(c.Agencia()), 5) || conta != Digitos(c.Conta()))
            throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }
    // The type of registration follows the file in both modes; the other data replace the
    // beneficiary's only when LeCedenteRetorno is set.
    c.setTipoInscricao(fisica ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = digitoConta;
    }
    b.DataArquivo = dataArquivo;
    // A number that is blank or unreadable comes as -1 and is stored as 0.
    b.NumeroArquivo = numeroArquivo > 0 ? int(numeroArquivo) : 0;
    // Without a credit date in the file the boleto keeps the one it had.
    if (dataCredito.isValid())
        b.DataCreditoLanc = dataCredito;

    b.ListadeBoletos().Clear();
    // The loop changes the bank's maximum nosso número size for each title. This object has to be
    // declared before it and live until the method ends, by return or by exception.
    TamanhoNossoNumeroRestaurado restaurar(b.Banco());
    const auto& t = SegmentoT();
    // The title of the last segment T. It is null until the first one, so a segment U that comes
    // earlier is ignored.
    TVorqTitulo* atual = nullptr;
    // Starts at the second line and stops before the last, which is taken as the file trailer. The
    // batch records in between are not excluded by position but by their 14th character, which
    // must be T or U.
    for (int i = 1; i + 1 < ARetorno.size(); ++i) {
        const QString& l = ARetorno[i];
        // Too short to have a 14th character, such as an empty line.
        if (l.size() < 14)
            continue;
        const QChar segmento = l.at(13);
        if (segmento == QLatin1Char('T')) {
            // The line is parsed before the title is created, so an unreadable field does not
            // leave an empty title in the list.
            const auto valores = t.Valores(l, i + 1);
            TVorqTitulo& titulo = b.CriarTituloNaLista();
            // Has to be set before Aplicar, which stores the nosso número in the title.
            b.Banco().setTamanhoMaximoNossoNum(CalcularTamMaximoNossoNumero(titulo.Carteira(), QString(), c.Convenio));
            Retorno ctx{this, &titulo};
            t.Aplicar(valores, ctx);
            atual = &titulo;
            const QString motivo = Texto(valores.back());
            // "00" means there is no reason and nothing is recorded. A blank field is recorded
            // with an empty description: it counts as code 0, which no reason table has.
            if (motivo.trimmed() != QLatin1String("00")) {
                const int codigo = motivo.trimmed().isEmpty() ? 0 : int(LerInteiro(l, i + 1, 214, 2, "motivo"));
                atual->MotivoRejeicaoComando.append(motivo);
                // Has to come after Aplicar, because the occurrence type set there chooses the
                // reason table.
                atual->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(atual->OcorrenciaOriginal.Tipo, codigo));
            }
        } else if (segmento == QLatin1Char('U') && atual) {
            // Completes the title opened by the segment T before it; other segments in between do
            // not break that link.
            LerSegmentoU240(l, i + 1, *atual);
        }
    }
}

void TVorqCaixaEconomicaSICOB::LerRetorno400(const QStringList& ARetorno)
{
    // Same order as the CNAB 240 reader: header fields and checks first, then the beneficiary,
    // then the titles. Here the header is one line and there is one line for each title.
    TVorqBoleto& b = Boleto();
    const QString& l1 = ARetorno.value(0);
    // Positions 77 to 79. A short or empty line gives an empty text, which reads as -1 and is
    // refused like the number of another bank.
    if (ComoNumero(l1.mid(76, 3)) != 104)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString nome = LerTexto(l1, 1, 47, 30, "nome da empresa").trimmed();
    const QString agencia = LerTexto(l1, 1, 27, 4, "agência").trimmed();
    const QString digitoAgencia = LerTexto(l1, 1, 31, 1, "dígito da agência");
    const QString conta = LerTexto(l1, 1, 32, 8, "conta").trimmed();
    const QString digitoConta = LerTexto(l1, 1, 40, 1, "dígito da conta");
    const QString codigoCedente = LerTexto(l1, 1, 150, 7, "código do cedente");
    const qint64 numeroArquivo = ComoNumero(LerTexto(l1, 1, 101, 7, "número do arquivo"));
    // Unlike in the CNAB 240 reader, an error raised by this date is not absorbed and stops the
    // reading, still before anything is changed.
    const QDate dataArquivo = Data(LerCampo(l1, 1, D6(95, "data de gravação")));

    TVorqCedente& c = b.Cedente();
    // Compared as numbers: the branch has four positions here and five in the beneficiary.
    if (!b.LeCedenteRetorno &&
        (ComoNumero(agencia) != ComoNumero(Digitos(c.Agencia())) || ComoNumero(conta) != ComoNumero(Digitos(c.Conta()))))
        throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    // These fields are taken from the file in both modes, so even after a successful comparison
    // the beneficiary ends up with the four-position branch and the code of the file.
    c.Nome = nome;
    c.setAgencia(agencia);
    c.AgenciaDigito = digitoAgencia;
    c.setConta(conta);
    c.ContaDigito = digitoConta;
    c.CodigoCedente = codigoCedente;
    b.NumeroArquivo = numeroArquivo > 0 ? int(numeroArquivo) : 0;
    b.DataArquivo = dataArquivo;

    b.ListadeBoletos().Clear();
    TamanhoNossoNumeroRestaurado restaurar(b.Banco());
    const auto& d = Detalhe400Retorno();
    for (int i = 1; i + 1 < ARetorno.size(); ++i) {
        const QString& l = ARetorno[i];
        // Keeps the two record types that Detalhe400 writes and skips the rest. An empty line
        // starts with neither.
        if (!l.startsWith(QLatin1Char('1')) && !l.startsWith(QLatin1Char('7')))
            continue;
        const int n = i + 1;
        // Everything that can fail while reading the line comes before CriarTituloNaLista, so a
        // bad line adds no half-filled title.
        const QString carteira = LerTexto(l, n, 107, 2, "carteira");
        const auto valores = d.Valores(l, n);
        const int ocorrencia = int(LerInteiro(l, n, 109, 2, "código de ocorrência"));
        // -1 says that the line has no reason. It has to differ from 0, which is a value the field
        // can hold and which is recorded below.
        int motivo = -1;
        // The reason is read only for occurrences 2 to 10; for others these positions are not even
        // parsed, so their content cannot cause an error.
        if (ocorrencia >= 2 && ocorrencia <= 10)
            motivo = int(LerInteiro(l, n, 87, 2, "motivo de rejeição"));
        const QDate credito = Data(LerCampo(l, n, D6(294, "data do crédito")));

        TVorqTitulo& titulo = b.CriarTituloNaLista();
        // Set before the size is calculated, because the calculation asks the title for its
        // wallet.
        titulo.setCarteira(carteira);
        b.Banco().setTamanhoMaximoNossoNum(CalcularTamMaximoNossoNumero(titulo.Carteira(), QString(), c.Convenio));
        Retorno ctx{this, &titulo};
        d.Aplicar(valores, ctx);
        titulo.setCarteira(carteira);
        if (motivo >= 0) {
            titulo.MotivoRejeicaoComando.append(QStringLiteral("%1").arg(motivo, 2, 10, QLatin1Char('0')));
            // The type set by Aplicar chooses the table: occurrence 2 is a write-off in CNAB 400,
            // so reason 8 is described as "08-Em Cartório.". Occurrences such as 3 have no table
            // and get an empty description beside the code.
            titulo.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(titulo.OcorrenciaOriginal.Tipo, motivo));
        }
        // Positions 176 to 181 decide whether the date at 294 counts: when they are blank or zero
        // the title gets no credit date, even if the other field holds one.
        if (ComoNumero(l.mid(175, 6)) > 0)
            titulo.DataCredito = credito;
    }
}

} // namespace vorq
