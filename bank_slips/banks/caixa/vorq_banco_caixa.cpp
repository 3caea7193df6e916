/*
 * Builds the nosso número, check digits and bar code for bank 104, writes its CNAB 240 and 400
 * remittance records and reads return lines back into titles. Each record is a static table of
 * fields; a generating method fills an Envio240 or Envio400 and the table turns it into one line,
 * while return tables apply parsed values to a title through a Leitura. The 240 writer keeps a
 * record count and a value sum in the object: the header clears them, each title adds, the trailer
 * writes and clears, so keep that order. The 400 writer numbers records from the size of the list
 * it appends to.
 */
#include "bank_slips/banks/caixa/vorq_banco_caixa.h"

#include <QDateTime>
#include <algorithm>
#include <iterator>

#include "bank_slips/banks/caixa/caixa_tabelas.h"
#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/cnab/inscricao_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "platform/text/texto.h"

using namespace zel::cnab;
using namespace zel::cnab::campos;
using zel::texto::Moeda;

namespace vorq {

namespace {

// Joins the records that a 240 method returns as one string, such as the two headers or the
// segments of a title.
const QString Crlf = QStringLiteral("\r\n");

// Pads to two digits but does not cut: 7 gives "07", while 123 stays "123", so ranges have to be
// checked by the caller.
QString DoisDigitos(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Two texts of digits naming the same number (leading zeros aside); other text must match as is.
bool MesmoNumero(const QString& a, const QString& b)
{
    // A text of zeros alone becomes empty, so "000" and "0" still compare as equal.
    auto semZeros = [](const QString& t) {
        qsizetype i = 0;
        while (i < t.size() && t.at(i) == QLatin1Char('0'))
            ++i;
        return t.mid(i);
    };
    // Both sides must be non-empty and all digits to be compared as numbers: "01234" matches
    // "1234". An empty text goes to the plain comparison, so it does not match "0".
    const QString x = a.trimmed(), y = b.trimmed();
    if (!x.isEmpty() && Digitos(x) == x && !y.isEmpty() && Digitos(y) == y)
        return semZeros(x) == semZeros(y);
    return x == y;
}

// Marked noreturn because CalcularCodigoModalidade ends with this call instead of a return value.
[[noreturn]] void CarteiraInvalida()
{
    throw EVorqBoleto(QStringLiteral("Carteira Inválida.") + Crlf + QStringLiteral("Utilize \"RG\" ou \"SR\""));
}

// The title's message lines (a line of the list may itself hold line breaks).
QStringList LinhasMensagem(const TVorqTitulo& t)
{
    // Joining first and splitting afterwards makes an entry with a line break count as two lines.
    // An empty list, or one holding a single empty text, gives no lines, and then no message
    // record is written.
    const QString texto = t.Mensagem.join(QLatin1Char('\n'));
    return texto.isEmpty() ? QStringList() : LinhasDoTexto(texto);
}

// Days from the due date to a later date, or -1 when the date is not after it.
qint64 DiasAposVencimento(const TVorqTitulo& t, const QDate& d)
{
    // The result is -1 or at least 1, since a date equal to the due date also gives -1, as does an
    // invalid date. Callers can therefore test for > 0: due on the 10th and protested on the 15th
    // gives 5.
    const QDate venc = t.Vencimento();
    if (!d.isValid() || !venc.isValid() || d <= venc)
        return -1;
    return venc.daysTo(d);
}

// Both writers call this before they change their counts, list or title, so a refusal leaves the
// file under construction as it was.
void ProtestoAte99(const TVorqTitulo& t, qint64 dias)
{
    // Two digits in both layouts: a longer term would be cut into another one.
    if (dias > 99)
        throw EVorqBoleto(QStringLiteral("Título %1: a Caixa aceita no máximo 99 dias para protesto (informado: %2).")
                              .arg(t.NumeroDocumento.trimmed())
                              .arg(dias));
}

// The fixed-value flag alone is accepted: with PercentualMulta at 0 there is no fine to misstate.
void MultaEmPercentual(const TVorqTitulo& t)
{
    // Both layouts carry the fine as a percentage of the title.
    if (t.MultaValorFixo && t.PercentualMulta > 0)
        throw EVorqBoleto(QStringLiteral("Título %1: a Caixa aceita multa apenas em percentual.")
                              .arg(t.NumeroDocumento.trimmed()));
}

// One-digit form for the CNAB 240 headers; anything other than pFisica is written as 2. The 400
// records need two digits and get theirs in GerarRegistroTransacao400.
QString CodigoInscricaoCedente(const TVorqCedente& c) { return c.TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2"); }

// ---- CNAB 240 remittance --------------------------------------------------------------------

struct Envio240 {
    // The struct owns neither object: both must outlive the call to Escrever. cedente()
    // dereferences this pointer, so each method sets it before writing a record.
    const TVorqBoleto* boleto = nullptr;
    // Stays null for headers and trailers, so only the segment tables may have fields that read
    // it.
    const TVorqTitulo* titulo = nullptr;
    QString banco;
    // Supplies both the dates and the time of the headers, so they come from a single reading of
    // the clock.
    QDateTime agora;
    qint64 numeroRemessa = 0;
    // Number of the record inside the batch, set again before each segment is written.
    qint64 sequencia = 0;
    // detail values
    QString modalidade, nossoNumero15, movimento, emissao, especie, aceite, referencia;
    // These stay invalid dates when the title has no interest, discount or fine to go with them.
    QDate dataJuros, dataDesconto, dataMulta;
    Moeda juros, desconto;
    QString codigoDesconto, codigoMulta, codigoProtesto, codigoBaixa;
    // multa is in hundredths of a percent, so 2.5% is 250. The two day counts stay at 0 when no
    // term applies.
    qint64 multa = 0, diasProtesto = 0, diasBaixa = 0;
    QStringList mensagem;
    // trailer values
    qint64 registrosLote = 0, titulos = 0, registrosArquivo = 0;
    Moeda total;

    const TVorqCedente& cedente() const { return boleto->Cedente(); }
};

using Campo240 = Campo<Envio240>;
// Fields shared by several records are made by functions, so that position, width and source stay
// the same in each table that uses them.
Campo240 Banco240() { return Por(N(1, 3, "banco"), [](const Envio240& e) -> Valor { return e.banco; }); }
Campo240 Sequencia240() { return Por(N(9, 5, "sequencial do registro"), [](const Envio240& e) -> Valor { return e.sequencia; }); }
Campo240 Movimento240() { return Por(N(16, 2, "código de movimento"), [](const Envio240& e) -> Valor { return e.movimento; }); }
// The position is a parameter because it differs by record: 58 in the file header, 59 in the batch
// header, 23 in segment P.
Campo240 AgenciaDigito240(int p)
{
    return Por(X(p, 1, "dígito da agência"), [](const Envio240& e) -> Valor {
        // A branch without a check digit is written as "0" rather than left blank.
        const QString d = e.cedente().AgenciaDigito.trimmed();
        return d.isEmpty() ? QStringLiteral("0") : d;
    });
}
Campo240 CodigoCedente240(int p)
{
    return Por(Z(p, 6, "código do beneficiário"), [](const Envio240& e) -> Valor { return e.cedente().CodigoCedente.trimmed(); });
}
Campo240 Agencia240(int p)
{
    // Only the digits go out, so a branch stored with a separator does not put a mark in a numeric
    // field.
    return Por(Z(p, 5, "agência"), [](const Envio240& e) -> Valor { return Digitos(e.cedente().Agencia()); });
}

const Registro<Envio240>& HeaderArquivo240()
{
    // Built once, on the first call, and shared by every later file. The lambdas capture nothing
    // and take what varies from e; a captured value would be frozen at that of the first file. The
    // fields run on without gaps, such as 53 to 57, 58, then 59 to 64, so a changed width means
    // moving its neighbours.
    static const Registro<Envio240> r(
        "header de arquivo", 240,
        {
            Banco240(),
            Const(N(4, 4, "lote"), QStringLiteral("0000")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("0")),
            Vazio(9, 9),
            Por(X(18, 1, "tipo de inscrição"), [](const Envio240& e) -> Valor { return CodigoInscricaoCedente(e.cedente()); }),
            Por(Z(19, 14, "inscrição da empresa"), [](const Envio240& e) -> Valor { return InscricaoDoCedente(e.cedente()); }),
            Zerado(33, 20),
            Agencia240(53),
            AgenciaDigito240(58),
            CodigoCedente240(59),
            Zerado(65, 7),
            Const(N(72, 1, "zero"), QStringLiteral("0")),
            Por(X(73, 30, "nome da empresa"), [](const Envio240& e) -> Valor { return e.cedente().Nome; }),
            Const(X(103, 30, "nome do banco"), QStringLiteral("CAIXA ECONOMICA FEDERAL")),
            Vazio(133, 10),
            Const(N(143, 1, "código remessa"), QStringLiteral("1")),
            Por(D8(144, "data de geração"), [](const Envio240& e) -> Valor { return e.agora.date(); }),
            Por(N(152, 6, "hora de geração"),
                [](const Envio240& e) -> Valor { return e.agora.time().toString(QStringLiteral("HHmmss")); }),
            Por(N(158, 6, "número da remessa"), [](const Envio240& e) -> Valor { return e.numeroRemessa; }),
            Const(N(164, 3, "versão do layout"), QStringLiteral("050")),
            Zerado(167, 5),
            Vazio(172, 20),
            Por(X(192, 20, "situação do arquivo"),
                [](const Envio240& e) -> Valor {
                    // The test or production mark comes from the boleto's Homologacao flag alone.
                    return e.boleto->Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO");
                }),
            Vazio(212, 29),
        });
    return r;
}

const Registro<Envio240>& HeaderLote240()
{
    // Near the file header but not equal to it: the inscription has 15 positions instead of 14,
    // the beneficiary's code appears twice, at 34 and 60, and the remittance number has 8 digits
    // instead of 6. The return reader relies on the inscription's place here.
    static const Registro<Envio240> r(
        "header de lote", 240,
        {
            Banco240(),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("1")),
            Const(X(9, 1, "operação"), QStringLiteral("R")),
            Const(N(10, 2, "serviço"), QStringLiteral("01")),
            Const(N(12, 2, "zeros"), QStringLiteral("00")),
            Const(N(14, 3, "versão do lote"), QStringLiteral("030")),
            Vazio(17, 1),
            Por(X(18, 1, "tipo de inscrição"), [](const Envio240& e) -> Valor { return CodigoInscricaoCedente(e.cedente()); }),
            Por(Z(19, 15, "inscrição da empresa"), [](const Envio240& e) -> Valor { return InscricaoDoCedente(e.cedente()); }),
            CodigoCedente240(34),
            Zerado(40, 14),
            Agencia240(54),
            AgenciaDigito240(59),
            CodigoCedente240(60),
            Zerado(66, 7),
            Const(N(73, 1, "zero"), QStringLiteral("0")),
            Por(X(74, 30, "nome da empresa"), [](const Envio240& e) -> Valor { return e.cedente().Nome; }),
            Vazio(104, 80),
            Por(N(184, 8, "número da remessa"), [](const Envio240& e) -> Valor { return e.numeroRemessa; }),
            Por(D8(192, "data de gravação"), [](const Envio240& e) -> Valor { return e.agora.date(); }),
            Zerado(200, 8),
            Vazio(208, 33),
        });
    return r;
}

const Registro<Envio240>& SegmentoP()
{
    // Opening segment of each title. The 17-digit nosso número is split over two fields, the
    // modality at 41 and 42 and the other 15 digits from 43 to 57. Codes and amounts with
    // conditions are worked out in GerarRegistroTransacao240; the rest is read straight from the
    // title.
    static const Registro<Envio240> r(
        "segmento P", 240,
        {
            Banco240(),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("3")),
            Sequencia240(),
            Const(X(14, 1, "segmento"), QStringLiteral("P")),
            Vazio(15, 1),
            Movimento240(),
            Agencia240(18),
            AgenciaDigito240(23),
            CodigoCedente240(24),
            Zerado(30, 11),
            Por(N(41, 2, "modalidade"), [](const Envio240& e) -> Valor { return e.modalidade; }),
            Por(Z(43, 15, "nosso número"), [](const Envio240& e) -> Valor { return e.nossoNumero15; }),
            Const(N(58, 3, "carteira, cadastramento e documento"), QStringLiteral("112")),
            Por(N(61, 2, "emissão e distribuição"), [](const Envio240& e) -> Valor { return e.emissao; }),
            Por(X(63, 11, "número do documento"), [](const Envio240& e) -> Valor { return e.titulo->NumeroDocumento; }),
            Vazio(74, 4),
            Por(D8(78, "vencimento"), [](const Envio240& e) -> Valor { return e.titulo->Vencimento(); }),
            Por(V(86, 15, "valor do título"), [](const Envio240& e) -> Valor { return Reais(e.titulo->ValorDocumento); }),
            Zerado(101, 5),
            Const(N(106, 1, "dígito da agência cobradora"), QStringLiteral("0")),
            Por(N(107, 2, "espécie do título"), [](const Envio240& e) -> Valor { return e.especie; }),
            Por(X(109, 1, "aceite"), [](const Envio240& e) -> Valor { return e.aceite; }),
            Por(D8(110, "data de emissão"), [](const Envio240& e) -> Valor { return e.titulo->DataDocumento; }),
            Por(X(118, 1, "código de juros"),
                [](const Envio240& e) -> Valor {
                    // A title without an interest code is sent with 3, so this position is not
                    // left blank.
                    const QString c = e.titulo->CodigoMora().trimmed();
                    return c.isEmpty() ? QStringLiteral("3") : c;
                }),
            Por(D8(119, "data de juros"), [](const Envio240& e) -> Valor { return e.dataJuros; }),
            Por(V(127, 15, "juros"), [](const Envio240& e) -> Valor { return e.juros; }),
            Por(N(142, 1, "código do desconto"), [](const Envio240& e) -> Valor { return e.codigoDesconto; }),
            Por(D8(143, "data do desconto"), [](const Envio240& e) -> Valor { return e.dataDesconto; }),
            Por(V(151, 15, "desconto"), [](const Envio240& e) -> Valor { return e.desconto; }),
            Por(V(166, 15, "IOF"), [](const Envio240& e) -> Valor { return Reais(e.titulo->ValorIOF); }),
            Por(V(181, 15, "abatimento"), [](const Envio240& e) -> Valor { return Reais(e.titulo->ValorAbatimento); }),
            Por(X(196, 25, "uso da empresa"), [](const Envio240& e) -> Valor { return e.referencia; }),
            Por(N(221, 1, "código de protesto"), [](const Envio240& e) -> Valor { return e.codigoProtesto; }),
            Por(N(222, 2, "dias de protesto"), [](const Envio240& e) -> Valor { return e.diasProtesto; }),
            Por(N(224, 1, "código de baixa"), [](const Envio240& e) -> Valor { return e.codigoBaixa; }),
            Por(N(225, 3, "dias para baixa"), [](const Envio240& e) -> Valor { return e.diasBaixa; }),
            Const(N(228, 2, "moeda"), QStringLiteral("09")),
            Zerado(230, 10),
            Vazio(240, 1),
        });
    return r;
}

const Registro<Envio240>& SegmentoQ()
{
    // Second segment of each title, with the payer and the guarantor. It repeats the movement code
    // of segment P and takes the next sequence number.
    static const Registro<Envio240> r(
        "segmento Q", 240,
        {
            Banco240(),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("3")),
            Sequencia240(),
            Const(X(14, 1, "segmento"), QStringLiteral("Q")),
            Vazio(15, 1),
            Movimento240(),
            Por(N(18, 1, "tipo de inscrição do pagador"),
                [](const Envio240& e) -> Valor { return QString(e.titulo->Sacado.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1")); }),
            Por(Z(19, 15, "inscrição do pagador"), [](const Envio240& e) -> Valor { return InscricaoDoSacado(*e.titulo); }),
            Por(X(34, 40, "nome do pagador"), [](const Envio240& e) -> Valor { return e.titulo->Sacado.NomeSacado; }),
            Por(X(74, 40, "endereço do pagador"),
                [](const Envio240& e) -> Valor {
                    // The parts are joined with single spaces and not trimmed, so street, number
                    // and complement share 40 positions in that order.
                    const TVorqSacado& s = e.titulo->Sacado;
                    return s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento;
                }),
            Por(X(114, 15, "bairro"), [](const Envio240& e) -> Valor { return e.titulo->Sacado.Bairro; }),
            Por(Z(129, 8, "CEP"), [](const Envio240& e) -> Valor { return Digitos(e.titulo->Sacado.CEP); }),
            Por(X(137, 15, "cidade"), [](const Envio240& e) -> Valor { return e.titulo->Sacado.Cidade; }),
            Por(X(152, 2, "UF"), [](const Envio240& e) -> Valor { return e.titulo->Sacado.UF; }),
            Por(N(154, 1, "tipo de inscrição do avalista"),
                [](const Envio240& e) -> Valor {
                    // The guarantor's name decides: without one the type is 0, whatever Pessoa
                    // holds, because a type of 1 or 2 would announce someone who is not there.
                    const TVorqSacadoAvalista& a = e.titulo->Sacado.SacadoAvalista;
                    if (a.NomeAvalista.isEmpty())
                        return QStringLiteral("0");
                    return QString(a.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"));
                }),
            Por(Z(155, 15, "inscrição do avalista"),
                [](const Envio240& e) -> Valor { return InscricaoDoAvalista(*e.titulo); }),
            Por(X(170, 40, "nome do avalista"), [](const Envio240& e) -> Valor { return e.titulo->Sacado.SacadoAvalista.NomeAvalista; }),
            Vazio(210, 31),
        });
    return r;
}

const Registro<Envio240>& SegmentoR()
{
    // Third segment, written for every title even without a fine; the code 0 then says so. The
    // fine is a plain number and not an amount: 2% arrives here as 200.
    static const Registro<Envio240> r(
        "segmento R", 240,
        {
            Banco240(),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("3")),
            Sequencia240(),
            Const(X(14, 1, "segmento"), QStringLiteral("R")),
            Vazio(15, 1),
            Movimento240(),
            Zerado(18, 48), // second and third discounts
            Por(N(66, 1, "código da multa"), [](const Envio240& e) -> Valor { return e.codigoMulta; }),
            Por(D8(67, "data da multa"), [](const Envio240& e) -> Valor { return e.dataMulta; }),
            Por(N(75, 15, "multa"), [](const Envio240& e) -> Valor { return e.multa; }),
            Vazio(90, 90),
            Por(X(180, 50, "e-mail do pagador"), [](const Envio240& e) -> Valor { return e.titulo->Sacado.Email; }),
            Vazio(230, 11),
        });
    return r;
}

// Gives an empty text past the end, so a message of three lines can fill a record with five blocks
// without an index out of range.
QString LinhaMsg(const Envio240& e, int i) { return i < e.mensagem.size() ? e.mensagem.at(i) : QString(); }

// Segment S with one or two message lines: both in one 140-character text.
const Registro<Envio240>& SegmentoSCurto()
{
    // Needs at least one line, since its message field reads the first without a check.
    // GerarRegistroTransacao240 writes no S segment for an empty message.
    static const Registro<Envio240> r(
        "segmento S", 240,
        {
            Banco240(),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("3")),
            Sequencia240(),
            Const(X(14, 1, "segmento"), QStringLiteral("S")),
            Vazio(15, 1),
            Movimento240(),
            Const(N(18, 1, "tipo de impressão"), QStringLiteral("2")),
            Zerado(19, 2),
            Por(X(21, 140, "mensagem"),
                [](const Envio240& e) -> Valor {
                    // One line goes out as it is; two lines "A" and "B" become "A / B" in the same
                    // field.
                    return e.mensagem.size() == 1 ? e.mensagem.at(0) : e.mensagem.at(0) + QStringLiteral(" / ") + e.mensagem.at(1);
                }),
            Zerado(161, 2),
            Vazio(163, 78),
        });
    return r;
}

// Segment S with three or more lines: lines 3 to 7 in blocks of 40.
const Registro<Envio240>& SegmentoSLongo()
{
    // Five blocks of 40 fill positions 19 to 218. The field names count lines from one and
    // LinhaMsg from zero, so "mensagem 3" reads index 2.
    static const Registro<Envio240> r(
        "segmento S", 240,
        {
            Banco240(),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("3")),
            Sequencia240(),
            Const(X(14, 1, "segmento"), QStringLiteral("S")),
            Vazio(15, 1),
            Movimento240(),
            Const(N(18, 1, "tipo de impressão"), QStringLiteral("2")),
            Por(X(19, 40, "mensagem 3"), [](const Envio240& e) -> Valor { return LinhaMsg(e, 2); }),
            Por(X(59, 40, "mensagem 4"), [](const Envio240& e) -> Valor { return LinhaMsg(e, 3); }),
            Por(X(99, 40, "mensagem 5"), [](const Envio240& e) -> Valor { return LinhaMsg(e, 4); }),
            Por(X(139, 40, "mensagem 6"), [](const Envio240& e) -> Valor { return LinhaMsg(e, 5); }),
            Por(X(179, 40, "mensagem 7"), [](const Envio240& e) -> Valor { return LinhaMsg(e, 6); }),
            Vazio(219, 22),
        });
    return r;
}

// The S segment of a title with messages.
QString MontarMensagemSegmentoS(const Envio240& e)
{
    // The number of lines picks the shape: two still use the single text, three already use the
    // blocks. The sequence number must be in e before this call.
    return (e.mensagem.size() <= 2 ? SegmentoSCurto() : SegmentoSLongo()).Escrever(e);
}

const Registro<Envio240>& TrailerLote240()
{
    // Closes the batch with the counts and the sum that the segment writer gathered. It is only
    // right when e was filled from those totals before they were cleared.
    static const Registro<Envio240> r(
        "trailer de lote", 240,
        {
            Banco240(),
            Const(N(4, 4, "lote"), QStringLiteral("0001")),
            Const(N(8, 1, "tipo de registro"), QStringLiteral("5")),
            Vazio(9, 9),
            Por(N(18, 6, "registros do lote"), [](const Envio240& e) -> Valor { return e.registrosLote; }),
            Por(N(24, 6, "títulos em cobrança"), [](const Envio240& e) -> Valor { return e.titulos; }),
            Por(V(30, 17, "valor dos títulos"), [](const Envio240& e) -> Valor { return e.total; }),
            Zerado(47, 46),
            Vazio(93, 148),
        });
    return r;
}

const Registro<Envio240>& TrailerArquivo240()
{
    // The common trailer layout comes from a shared helper; this bank supplies only its number
    // field and the record count of the whole file.
    static const Registro<Envio240> r =
        TrailerArquivoPadrao240<Envio240>(Banco240(), [](const Envio240& e) -> Valor { return e.registrosArquivo; }, false);
    return r;
}

// The code is the place in the list plus one: "CH" gives "01", "DM" gives "02" and "CPR", the
// 25th, gives "25". Inserting or reordering an entry would change the code of each one after it,
// so the order is part of the table.
QString Especie240(const QString& especieDoc)
{
    static const char* const especies[] = {"CH", "DM", "DMI", "DS",  "DSI", "DR", "LC", "NCC", "NCE",
                                           "NCI", "NCR", "NP", "NPR", "TM", "TS", "NS", "RC", "FAT",
                                           "ND", "AP", "ME", "PC", "NF", "DD", "CPR"};
    // Trimmed and in capitals before the search, so " dm " finds "DM".
    const QString e = especieDoc.trimmed().toUpper();
    for (int i = 0; i < int(std::size(especies)); ++i)
        if (e == QLatin1String(especies[i]))
            return DoisDigitos(i + 1);
    // A kind outside the list is sent as 99 and not refused.
    return QStringLiteral("99");
}

QString Emissao240(TVorqResponEmissao r)
{
    // A value without a case of its own is treated like tbCliEmite and gives "20". The 400 writer
    // is stricter and throws for anything but tbCliEmite and tbBancoEmite.
    switch (r) {
    case tbBancoEmite: return QStringLiteral("11");
    case tbBancoReemite: return QStringLiteral("41");
    case tbBancoNaoReemite: return QStringLiteral("52");
    case tbCliEmite:
    default: return QStringLiteral("20");
    }
}

// ---- CNAB 400 remittance --------------------------------------------------------------------

struct Envio400 {
    // Not owned, as in Envio240; the title stays null for the header and the trailer.
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    qint64 numeroRemessa = 0;
    // Line number in the file, counted from one and derived from the size of the remittance list.
    qint64 sequencia = 0;
    // Only the header reads this date.
    QDate hoje;
    // dataDesconto is text and not a date because it can also hold "000000" or "777777", which are
    // no calendar dates.
    QString tipoRegistro, inscricaoCedente, agencia4, modalidade, nossoNumero15, ocorrencia, emissao, especie,
        aceite, dataDesconto, primeiraMensagem;
    QDate dataJuros;
    // diasProtesto starts at 99, the value written when the title has no protest term.
    qint64 multa = 0, diasProtesto = 99;
    // All the lines, while primeiraMensagem holds the first one for the detail record.
    QStringList mensagem;

    const TVorqCedente& cedente() const { return boleto->Cedente(); }
};

using Campo400 = Campo<Envio400>;

// Positions 2-27 of the detail and the message record: the beneficiary.
Campo400 InscricaoCedente400() { return Por(N(2, 2, "tipo de inscrição"), [](const Envio400& e) -> Valor { return e.inscricaoCedente; }); }
// Used by the detail and the message record alike, so both carry the same beneficiary.
Campo400 CnpjCedente400()
{
    return Por(Z(4, 14, "inscrição da empresa"), [](const Envio400& e) -> Valor { return InscricaoDoCedente(e.cedente()); });
}
// Reads the four-digit form prepared by the caller; the branch itself may be stored with five.
Campo400 Agencia400() { return Por(Z(18, 4, "agência"), [](const Envio400& e) -> Valor { return e.agencia4; }); }
Campo400 CodigoCedente400()
{
    return Por(Z(22, 6, "código do beneficiário"), [](const Envio400& e) -> Valor { return Digitos(e.cedente().CodigoCedente); });
}

const Registro<Envio400>& Header400()
{
    // The sequence number is the constant 000001, so this record has to be the first entry of the
    // list.
    static const Registro<Envio400> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), QStringLiteral("01REMESSA01")),
            Const(X(12, 15, "serviço"), QStringLiteral("COBRANCA")),
            Por(X(27, 4, "agência"), [](const Envio400& e) -> Valor { return e.cedente().Agencia(); }),
            Por(Z(31, 6, "código do beneficiário"), [](const Envio400& e) -> Valor { return e.cedente().CodigoCedente.trimmed(); }),
            Vazio(37, 10),
            Por(X(47, 30, "nome da empresa"), [](const Envio400& e) -> Valor { return e.cedente().Nome; }),
            Const(N(77, 3, "número do banco"), QStringLiteral("104")),
            Const(X(80, 15, "nome do banco"), QStringLiteral("C ECON FEDERAL")),
            Por(D6(95, "data de gravação"), [](const Envio400& e) -> Valor { return e.hoje; }),
            Vazio(101, 289),
            Por(N(390, 5, "número da remessa"), [](const Envio400& e) -> Valor { return e.numeroRemessa; }),
            Const(N(395, 6, "número sequencial"), QStringLiteral("000001")),
        },
        true);
    return r;
}

const Registro<Envio400>& Detalhe400()
{
    // Needed only when the static table below is first built. It must be ready before that,
    // because the table takes its format from it at that moment.
    Formato usoEmpresa = X(32, 25, "uso da empresa");
    usoEmpresa.lado = Lado::Esquerda; // the number sits on the right
    // One line per title. Instrucao1 and Instrucao2 are read from the title while the line is
    // written, so GerarRegistroTransacao400 has to set them beforehand. The kind, occurrence and
    // issuing codes come ready in e, from conversions that are not those of the 240 layout.
    static const Registro<Envio400> r(
        "detalhe", 400,
        {
            Por(N(1, 1, "tipo de registro"), [](const Envio400& e) -> Valor { return e.tipoRegistro; }),
            InscricaoCedente400(),
            CnpjCedente400(),
            Agencia400(),
            CodigoCedente400(),
            Por(N(28, 2, "emissão e distribuição"), [](const Envio400& e) -> Valor { return e.emissao; }),
            Const(N(30, 2, "taxa de permanência"), QStringLiteral("00")),
            Por(usoEmpresa, [](const Envio400& e) -> Valor { return Digitos(e.titulo->SeuNumero); }),
            Por(N(57, 2, "modalidade"), [](const Envio400& e) -> Valor { return e.modalidade; }),
            Por(Z(59, 15, "nosso número"), [](const Envio400& e) -> Valor { return e.nossoNumero15; }),
            Vazio(74, 3),
            Por(X(77, 30, "mensagem"), [](const Envio400& e) -> Valor { return e.primeiraMensagem; }),
            Const(N(107, 2, "carteira"), QStringLiteral("01")),
            Por(N(109, 2, "ocorrência"), [](const Envio400& e) -> Valor { return e.ocorrencia; }),
            Por(X(111, 10, "número do documento"), [](const Envio400& e) -> Valor { return e.titulo->NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Envio400& e) -> Valor { return e.titulo->Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Envio400& e) -> Valor { return Reais(e.titulo->ValorDocumento); }),
            Const(N(140, 3, "banco cobrador"), QStringLiteral("104")),
            Const(N(143, 5, "agência cobradora"), QStringLiteral("00000")),
            Por(N(148, 2, "espécie"), [](const Envio400& e) -> Valor { return e.especie; }),
            Por(X(150, 1, "aceite"), [](const Envio400& e) -> Valor { return e.aceite; }),
            Por(D6(151, "data de emissão"), [](const Envio400& e) -> Valor { return e.titulo->DataDocumento; }),
            Por(Z(157, 2, "instrução 1"), [](const Envio400& e) -> Valor { return e.titulo->Instrucao1.trimmed(); }),
            Por(Z(159, 2, "instrução 2"), [](const Envio400& e) -> Valor { return e.titulo->Instrucao2.trimmed(); }),
            Por(V(161, 13, "juros"), [](const Envio400& e) -> Valor { return Reais(e.titulo->ValorMoraJuros); }),
            Por(N(174, 6, "data do desconto"), [](const Envio400& e) -> Valor { return e.dataDesconto; }),
            Por(V(180, 13, "desconto"), [](const Envio400& e) -> Valor { return Reais(e.titulo->ValorDesconto); }),
            Por(V(193, 13, "IOF"), [](const Envio400& e) -> Valor { return Reais(e.titulo->ValorIOF); }),
            Por(V(206, 13, "abatimento"), [](const Envio400& e) -> Valor { return Reais(e.titulo->ValorAbatimento); }),
            Por(N(219, 2, "tipo de inscrição do pagador"),
                [](const Envio400& e) -> Valor { return QString(e.titulo->Sacado.Pessoa == pFisica ? QStringLiteral("01") : QStringLiteral("02")); }),
            Por(Z(221, 14, "inscrição do pagador"), [](const Envio400& e) -> Valor { return InscricaoDoSacado(*e.titulo); }),
            Por(X(235, 40, "nome do pagador"), [](const Envio400& e) -> Valor { return e.titulo->Sacado.NomeSacado; }),
            Por(X(275, 40, "endereço do pagador"),
                [](const Envio400& e) -> Valor {
                     // Here the parts are trimmed and the number follows a comma: "Rua A", "10"
                     // and "ap 2" give "Rua A, 10 ap 2".
                     const TVorqSacado& s = e.titulo->Sacado;
                     return s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + QLatin1Char(' ') +
                            s.Complemento.trimmed();
                }),
            Por(X(315, 12, "bairro"), [](const Envio400& e) -> Valor { return e.titulo->Sacado.Bairro; }),
            Por(Z(327, 8, "CEP"), [](const Envio400& e) -> Valor { return Digitos(e.titulo->Sacado.CEP); }),
            Por(X(335, 15, "cidade"), [](const Envio400& e) -> Valor { return e.titulo->Sacado.Cidade.trimmed(); }),
            Por(X(350, 2, "UF"), [](const Envio400& e) -> Valor { return e.titulo->Sacado.UF; }),
            Por(D6(352, "data dos juros"), [](const Envio400& e) -> Valor { return e.dataJuros; }),
            Por(N(358, 10, "multa"), [](const Envio400& e) -> Valor { return e.multa; }),
            Por(X(368, 22, "sacador"), [](const Envio400& e) -> Valor { return e.titulo->Sacado.NomeSacado; }),
            Const(N(390, 2, "instrução 3"), QStringLiteral("00")),
            Por(N(392, 2, "dias de protesto"), [](const Envio400& e) -> Valor { return e.diasProtesto; }),
            Const(N(394, 1, "moeda"), QStringLiteral("1")),
            Sequencial400(),
        },
        true);
    return r;
}

// Empty past the end, so a message of two lines leaves the other four blocks of the record without
// text.
QString LinhaMsg400(const Envio400& e, int i) { return i < e.mensagem.size() ? e.mensagem.at(i) : QString(); }

const Registro<Envio400>& Mensagem400()
{
    // Optional second line of a title. It repeats the beneficiary, modality, nosso número and
    // occurrence of the detail, which tie it to that title. Six blocks of 40 fill positions 143 to
    // 382, starting again with the first line that the detail also carries.
    static const Registro<Envio400> r(
        "mensagem tipo 2", 400,
        {
            Const(N(1, 1, "tipo de registro"), QStringLiteral("2")),
            InscricaoCedente400(),
            CnpjCedente400(),
            Agencia400(),
            CodigoCedente400(),
            Vazio(28, 29),
            Por(N(57, 2, "modalidade"), [](const Envio400& e) -> Valor { return e.modalidade; }),
            Por(Z(59, 15, "nosso número"), [](const Envio400& e) -> Valor { return e.nossoNumero15; }),
            Vazio(74, 33),
            Const(N(107, 2, "carteira"), QStringLiteral("01")),
            Por(N(109, 2, "ocorrência"), [](const Envio400& e) -> Valor { return e.ocorrencia; }),
            Vazio(111, 29),
            Const(N(140, 3, "banco"), QStringLiteral("104")),
            Por(X(143, 40, "mensagem 1"), [](const Envio400& e) -> Valor { return LinhaMsg400(e, 0); }),
            Por(X(183, 40, "mensagem 2"), [](const Envio400& e) -> Valor { return LinhaMsg400(e, 1); }),
            Por(X(223, 40, "mensagem 3"), [](const Envio400& e) -> Valor { return LinhaMsg400(e, 2); }),
            Por(X(263, 40, "mensagem 4"), [](const Envio400& e) -> Valor { return LinhaMsg400(e, 3); }),
            Por(X(303, 40, "mensagem 5"), [](const Envio400& e) -> Valor { return LinhaMsg400(e, 4); }),
            Por(X(343, 40, "mensagem 6"), [](const Envio400& e) -> Valor { return LinhaMsg400(e, 5); }),
            Vazio(383, 12),
            Sequencial400(),
        },
        true);
    return r;
}

const Registro<Envio400>& Trailer400()
{
    // Shared trailer layout; the only value it takes from e here is the sequence number.
    static const Registro<Envio400> r = TrailerPadrao400<Envio400>(Sequencial400());
    return r;
}

QString Ocorrencia400(TVorqTipoOcorrencia t)
{
    // A table for the 400 writer alone; the 240 writer uses TipoOcorrenciaToCodRemessa. A type
    // without a case becomes "01", so a new kind of instruction needs its own case or it goes out
    // as a registration.
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("03");
    case toRemessaCancelarAbatimento: return QStringLiteral("04");
    case toRemessaAlterarVencimento: return QStringLiteral("05");
    case toRemessaAlterarUsoEmpresa: return QStringLiteral("06");
    case toRemessaAlterarPrazoProtesto: return QStringLiteral("07");
    case toRemessaAlterarPrazoDevolucao: return QStringLiteral("08");
    case toRemessaAlterarOutrosDados: return QStringLiteral("09");
    case toRemessaAlterarDadosEmissaoBloqueto: return QStringLiteral("10");
    case toRemessaAlterarProtestoDevolucao: return QStringLiteral("11");
    case toRemessaAlterarDevolucaoProtesto: return QStringLiteral("12");
    default: return QStringLiteral("01");
    }
}

QString Especie400(const QString& especieDoc)
{
    // Codes of this layout only: "DM" is "01" here and "02" in Especie240.
    static const std::pair<const char*, const char*> tabela[] = {
        {"DM", "01"}, {"NP", "02"}, {"DS", "03"}, {"NS", "05"}, {"LC", "06"}, {"OU", "09"},
    };
    // The comparison is exact, with no trimming or change of case; what is not found gives "00".
    for (const auto& [especie, codigo] : tabela)
        if (especieDoc == QLatin1String(especie))
            return QLatin1String(codigo);
    return QStringLiteral("00");
}

// ---- returns --------------------------------------------------------------------------------

struct Leitura {
    // Needed by the field tables because the meaning of an occurrence code depends on the layout,
    // which the bank object looks up.
    TVorqCaixaEconomica* banco = nullptr;
    // The title that was just added to the boleto's list; it is filled in place.
    TVorqTitulo* titulo = nullptr;
};
using CampoL = CampoLido<Leitura>;

const RegistroLido<Leitura>& SegmentoT()
{
    // The last field, the motives, has no action of its own: LerRetorno240 takes it from the end
    // of the parsed values. A field added after it would be read as motives instead.
    static const RegistroLido<Leitura> r(
        "segmento T", 240,
        {
            Para(N(16, 2, "código de movimento"),
                 [](Leitura& l, const Valor& v) { l.titulo->OcorrenciaOriginal.Tipo = l.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            Para(X(40, 2, "carteira"), [](Leitura& l, const Valor& v) { l.titulo->setCarteira(Texto(v)); }),
            Para(X(42, 15, "nosso número"), [](Leitura& l, const Valor& v) { l.titulo->setNossoNumero(Texto(v)); }),
            Para(X(59, 11, "número do documento"), [](Leitura& l, const Valor& v) { l.titulo->NumeroDocumento = Texto(v); }),
            Para(D8(74, "vencimento"),
                 [](Leitura& l, const Valor& v) {
                     // A blank or invalid date leaves the title's due date untouched instead of
                     // clearing it.
                     if (Data(v).isValid())
                         l.titulo->setVencimento(Data(v));
                 }),
            Para(V(82, 15, "valor do título"), [](Leitura& l, const Valor& v) { l.titulo->ValorDocumento = EmReais(v); }),
            Para(X(97, 3, "banco cobrador"),
                 [](Leitura& l, const Valor& v) {
                     // Three outcomes: text that is no number gives -1, zeros stand for this bank
                     // and give 104, and any other number is kept. So "   " gives -1, "000" gives
                     // 104 and "033" gives 33.
                     bool ok = false;
                     const int n = Texto(v).trimmed().toInt(&ok);
                     l.titulo->Liquidacao.Banco = !ok ? -1 : n == 0 ? 104 : n;
                 }),
            Para(X(100, 5, "agência cobradora"), [](Leitura& l, const Valor& v) { l.titulo->Liquidacao.Agencia = Texto(v); }),
            Para(X(106, 25, "uso da empresa"), [](Leitura& l, const Valor& v) { l.titulo->SeuNumero = Texto(v).trimmed(); }),
            Para(X(149, 40, "nome do pagador"), [](Leitura& l, const Valor& v) { l.titulo->Sacado.NomeSacado = Texto(v).trimmed(); }),
            Para(V(199, 15, "tarifa"), [](Leitura& l, const Valor& v) { l.titulo->ValorDespesaCobranca = EmReais(v); }),
            CampoL{X(214, 10, "motivos"), {}},
        });
    return r;
}

const RegistroLido<Leitura>& Detalhe400Lido()
{
    // The whole title comes from one line in this layout, so there is no state to carry from line
    // to line as with segments T, U and W.
    static const RegistroLido<Leitura> r(
        "detalhe de retorno", 400,
        {
            Para(X(57, 2, "carteira"), [](Leitura& l, const Valor& v) { l.titulo->setCarteira(Texto(v)); }),
            Para(X(59, 15, "nosso número"),
                 [](Leitura& l, const Valor& v) {
                     // SeuNumero is filled from the same 15 positions. LerRetorno400 then tests it
                     // and falls back on the title's own nosso número when it is zero or not a
                     // number.
                     l.titulo->setNossoNumero(Texto(v));
                     l.titulo->SeuNumero = Texto(v);
                 }),
            Para(N(109, 2, "ocorrência"),
                 [](Leitura& l, const Valor& v) { l.titulo->OcorrenciaOriginal.Tipo = l.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            Para(D6(111, "data da ocorrência"),
                 [](Leitura& l, const Valor& v) {
                     // As with the other dates of this table, only a valid one is stored, so an
                     // empty field does not erase what the title holds.
                     if (Data(v).isValid())
                         l.titulo->DataOcorrencia = Data(v);
                 }),
            Para(X(117, 10, "número do documento"), [](Leitura& l, const Valor& v) { l.titulo->NumeroDocumento = Texto(v); }),
            Para(D6(147, "vencimento"),
                 [](Leitura& l, const Valor& v) {
                     if (Data(v).isValid())
                         l.titulo->setVencimento(Data(v));
                 }),
            Para(V(153, 13, "valor do título"), [](Leitura& l, const Valor& v) { l.titulo->ValorDocumento = EmReais(v); }),
            Para(V(176, 13, "tarifa"), [](Leitura& l, const Valor& v) { l.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Leitura& l, const Valor& v) { l.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Leitura& l, const Valor& v) { l.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Leitura& l, const Valor& v) { l.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor recebido"), [](Leitura& l, const Valor& v) { l.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros"), [](Leitura& l, const Valor& v) { l.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(280, 13, "outros créditos"), [](Leitura& l, const Valor& v) { l.titulo->ValorOutrosCreditos = EmReais(v); }),
            Para(D6(294, "data do crédito"),
                 [](Leitura& l, const Valor& v) {
                     // A title not yet credited may have no date here; DataCredito then keeps its
                     // value.
                     if (Data(v).isValid())
                         l.titulo->DataCredito = Data(v);
                 }),
        });
    return r;
}

} // namespace

TVorqCaixaEconomica::TVorqCaixaEconomica(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    // Sets the bank's own values in the fields inherited from TVorqBancoClass. FNumero is used in
    // the bar code, the bank field of each 240 record and the check that a return file belongs
    // here.
    FDigito = 0;
    FNome = QStringLiteral("Caixa Economica Federal");
    FNumero = 104;
    // The 400 records have room for four digits only, so that writer shortens the branch.
    FTamanhoAgencia = 5;
    // Counts only the title's own number; the two digits of the modality come in front of it and
    // make 17.
    FTamanhoMaximoNossoNum = 15;
    FTamanhoCarteira = 2;
    // Cleared first, so that only this bank's text is left in the list.
    FOrientacoesBanco.clear();
    FOrientacoesBanco.append(QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) ") + Crlf +
                             QStringLiteral("Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 ") + Crlf +
                             QStringLiteral("Ouvidoria: 0800 725 7474") + Crlf + QStringLiteral("     www.caixa.gov.br      "));
}

QString TVorqCaixaEconomica::LocalPagamentoPadrao() const
{
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}

// ---- modality, nosso número and check digits ---------------------------------------------------

int TVorqCaixaEconomica::CalcularCodigoModalidade(const QString& Carteira, const TVorqTitulo& ATitulo) const
{
    // The tens stand for the wallet, 1 for RG and 2 for SR; the units for who sends the slip, 1
    // for the bank and 4 otherwise. SR sent by the client gives 24. The text must match exactly,
    // so "rg" is refused.
    const bool banco = ATitulo.CarteiraEnvio == tceBanco;
    if (Carteira == QLatin1String("RG"))
        return banco ? 11 : 14;
    if (Carteira == QLatin1String("SR"))
        return banco ? 21 : 24;
    CarteiraInvalida();
}

QString TVorqCaixaEconomica::MontarCodigoModalidade(const TVorqTitulo& ATitulo) const
{
    return DoisDigitos(CalcularCodigoModalidade(ATitulo.Carteira(), ATitulo));
}

QString TVorqCaixaEconomica::MontarNossoNumeroCompleto(const TVorqTitulo& ATitulo) const
{
    // Two digits of modality and fifteen of number. RG sent by the client with number 123 gives
    // "14" followed by "000000000000123". MontarCodigoBarras cuts this text by position, so its
    // length of 17 must hold.
    return MontarCodigoModalidade(ATitulo) + ZerosEsquerda(Digitos(ATitulo.NossoNumero()), 15, "nosso número");
}

namespace {
// Caixa's modulo 11: weights 9 down to 2 from the right, the digit is the remainder, 10 gives 0.
QString ModuloCaixa(TVorqCalcDigito& m, const QString& documento)
{
    // The calculator is shared by the methods of this class, so each call sets it up again. The
    // standard setup comes first because the weights assigned after it have to prevail. For "123"
    // the sum is 3x9 + 2x8 + 1x7 = 50, and 50 modulo 11 gives the digit 6.
    m.CalculoPadrao();
    m.MultiplicadorInicial = 9;
    m.MultiplicadorFinal = 2;
    m.Documento = documento;
    m.Calcular();
    const int r = m.ModuloFinal();
    // Remainders 0 and 10 both print as "0", since 10 does not fit in one digit.
    return r <= 9 ? QString::number(r) : QStringLiteral("0");
}
} // namespace

QString TVorqCaixaEconomica::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    // Rebuilds the same 17 digits as MontarNossoNumeroCompleto, with wallet 1 or 2 and sender 1 or
    // 4 in front. A change in CalcularCodigoModalidade must be repeated here, or the digit would
    // belong to a number other than the one printed.
    QString carteira;
    if (ATitulo.Carteira() == QLatin1String("RG"))
        carteira = QStringLiteral("1");
    else if (ATitulo.Carteira() == QLatin1String("SR"))
        carteira = QStringLiteral("2");
    else
        CarteiraInvalida();
    const QString emissao = ATitulo.CarteiraEnvio == tceBanco ? QStringLiteral("1") : QStringLiteral("4");
    return ModuloCaixa(FModulo, carteira + emissao + ZerosEsquerda(Digitos(ATitulo.NossoNumero()), 15, "nosso número"));
}

QString TVorqCaixaEconomica::CalcularDVCedente(const TVorqTitulo&)
{
    // The title is not used; the digit depends on the beneficiary's code alone. For "123456" the
    // sum is 154, a multiple of 11, so the digit is 0.
    return ModuloCaixa(FModulo, NoLugar(Boleto().Cedente().CodigoCedente.trimmed(), 6, "código do cedente"));
}

QString TVorqCaixaEconomica::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    // The printed form: 17 digits, a hyphen and the check digit.
    return MontarNossoNumeroCompleto(ATitulo) + QLatin1Char('-') + CalcularDigitoVerificador(ATitulo);
}

QString TVorqCaixaEconomica::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    // Printed as branch, slash, code, hyphen and digit, such as 1234/123456-0. The code appears as
    // it is stored, while its digit is worked out from the trimmed text.
    const TVorqCedente& c = Boleto().Cedente();
    return ZerosEsquerda(c.Agencia(), 4, "agência") + QLatin1Char('/') + c.CodigoCedente + QLatin1Char('-') +
           CalcularDVCedente(ATitulo);
}

QString TVorqCaixaEconomica::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    // The 17-digit number and the amount in cents are prepared first; the pieces of the free field
    // are then cut from the former by position.
    const QString n17 = MontarNossoNumeroCompleto(ATitulo);
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    const QString cedente = Boleto().Cedente().CodigoCedente.trimmed();
    // The free field has six positions for the code: a longer code or one with letters would
    // give a slip nobody can pay.
    if (cedente.size() > 6 || Digitos(cedente) != cedente)
        throw EVorqBoleto(QStringLiteral("Código do Cedente inválido para o código de barras da %1: \"%2\".").arg(FNome, cedente));
    // Here 24 of the 25 positions of the free field: code 6, its digit 1, then the number
    // rearranged as 3, 1, 3, 1 and 9. With "14" and "123456789012345" the last part reads "123",
    // "1", "456", "4", "789012345": the two modality digits are set between groups of the number.
    const QString livre = ZerosEsquerda(cedente, 6, "código do cedente") + CalcularDVCedente(ATitulo) + n17.mid(2, 3) +
                          n17.mid(0, 1) + n17.mid(5, 3) + n17.mid(1, 1) + n17.mid(8, 9);
    // Bank 3, currency 1, due factor 4, amount 10 and free field 25 make 43 digits. The amount is
    // in cents without a mark, so 123.45 becomes 0000012345. The free field's own digit is added
    // last, because it covers the other 24.
    const QString semDigito = QStringLiteral("%1").arg(FNumero, 3, 10, QLatin1Char('0')) + QLatin1Char('9') +
                              FatorVencimento(ATitulo.Vencimento()) + QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) +
                              livre + ModuloCaixa(FModulo, livre);
    // The general digit is worked out over the 43 digits and then put in fifth place, which gives
    // the 44 of the bar code.
    return semDigito.left(4) + DigitoCodigoBarras(semDigito) + semDigito.mid(4);
}

// ---- code tables ----------------------------------------------------------------------------

QString TVorqCaixaEconomica::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    // This and the next three methods add the boleto's current LayoutRemessa, since the return
    // tables differ by layout. It must be set to the file's layout before a return is read, or
    // codes get the meaning of the other one.
    return caixa::TipoOcorrenciaToDescricao(TipoOcorrencia, Boleto().LayoutRemessa);
}

TVorqTipoOcorrencia TVorqCaixaEconomica::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return caixa::CodOcorrenciaToTipo(Boleto().LayoutRemessa, CodOcorrencia);
}

QString TVorqCaixaEconomica::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return caixa::TipoOCorrenciaToCod(TipoOcorrencia, Boleto().LayoutRemessa);
}

QString TVorqCaixaEconomica::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return caixa::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo, Boleto().LayoutRemessa);
}

TVorqTipoOcorrencia TVorqCaixaEconomica::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    // Takes no layout, because the remittance codes do not depend on it.
    return caixa::CodOcorrenciaToTipoRemessa(CodOcorrencia);
}

QString TVorqCaixaEconomica::TipoOcorrenciaToCodRemessa(TVorqTipoOcorrencia TipoOcorrencia)
{
    return caixa::TipoOcorrenciaToCodRemessa(TipoOcorrencia);
}

QString TVorqCaixaEconomica::CodigoLiquidacao_Descricao(int CodLiquidacao) const
{
    return caixa::CodigoLiquidacaoDescricao(CodLiquidacao);
}

// ---- CNAB 240 ---------------------------------------------------------------------------------

QString TVorqCaixaEconomica::GerarRegistroHeader240(int NumeroRemessa)
{
    // A new file starts a new batch, whatever an earlier or aborted file left.
    FQtRegLote = 0;
    // Cleared together with the count, so the sum in the batch trailer covers only titles written
    // after this header.
    FValorTotalDocs = 0;
    Envio240 e;
    e.boleto = &Boleto();
    e.banco = QStringLiteral("%1").arg(FNumero, 3, 10, QLatin1Char('0'));
    // Read once for both headers, so a file made at midnight cannot show two different dates.
    e.agora = QDateTime::currentDateTime();
    e.numeroRemessa = NumeroRemessa;
    // Both headers come back as one text. The trailer counts titles from the size of the list and
    // expects the headers to take a single entry in it.
    return HeaderArquivo240().Escrever(e) + Crlf + HeaderLote240().Escrever(e);
}

QString TVorqCaixaEconomica::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    // Works in two stages: first every value of the title is checked and put in e, then the
    // segments are written from it.
    Envio240 e;
    e.boleto = &Boleto();
    e.titulo = &ATitulo;
    e.banco = QStringLiteral("%1").arg(FNumero, 3, 10, QLatin1Char('0'));
    e.modalidade = MontarCodigoModalidade(ATitulo);
    // A title without a number yet is allowed: the 15-digit field gets an empty text while the
    // modality is still sent. Building the full number regardless would send fifteen zeros as if
    // made from digits.
    const QString n17 = ATitulo.NossoNumero().trimmed().isEmpty() ? QString() : MontarNossoNumeroCompleto(ATitulo);
    // Drops the modality, which has a field of its own in segment P.
    e.nossoNumero15 = n17.mid(2);
    e.movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal.Tipo);
    e.aceite = ATitulo.Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N");
    e.especie = Especie240(ATitulo.EspecieDoc);
    e.emissao = Emissao240(e.boleto->Cedente().ResponEmissao);
    MultaEmPercentual(ATitulo);

    // Without a positive amount both the interest and its date keep their empty defaults.
    if (ATitulo.ValorMoraJuros > 0) {
        e.juros = Reais(ATitulo.ValorMoraJuros);
        e.dataJuros = ATitulo.DataMoraJuros;
    }
    // Code 1 goes with a date and an amount; code 0 leaves both at their defaults, so the three
    // fields agree.
    if (ATitulo.ValorDesconto > 0) {
        e.codigoDesconto = QStringLiteral("1");
        e.dataDesconto = ATitulo.DataDesconto;
        e.desconto = Reais(ATitulo.ValorDesconto);
    } else {
        e.codigoDesconto = QStringLiteral("0");
    }
    if (ATitulo.PercentualMulta > 0) {
        e.codigoMulta = QStringLiteral("2");
        e.dataMulta = ATitulo.DataInicioMulta();
        // Rounded and not cut, because a percentage held as a double can fall just short: 0.29
        // times 100 is 28.999..., which truncation would send as 28 instead of 29.
        e.multa = qRound64(ATitulo.PercentualMulta * 100);
    } else {
        e.codigoMulta = QStringLiteral("0");
    }
    // The bank returns the company's field in segment T, where it is read into SeuNumero. A title
    // without one sends its document number, so the return still has something to match.
    e.referencia = ATitulo.SeuNumero.isEmpty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero;
    // Code 1 goes with a term of 1 to 99 days; code 3 goes with zero days, also when the protest
    // date is missing or not after the due date.
    const qint64 protesto = DiasAposVencimento(ATitulo, ATitulo.DataProtesto());
    if (protesto > 0) {
        ProtestoAte99(ATitulo, protesto);
        e.codigoProtesto = QStringLiteral("1");
        e.diasProtesto = protesto;
    } else {
        e.codigoProtesto = QStringLiteral("3");
    }
    const qint64 baixa = DiasAposVencimento(ATitulo, ATitulo.DataBaixa);
    // The field has three positions, which sets the limit of 999; a longer term is refused rather
    // than cut.
    if (baixa > 0) {
        if (baixa > 999)
            throw EVorqBoleto(QStringLiteral("Título %1: a Caixa aceita no máximo 999 dias para baixa (informado: %2).")
                                  .arg(ATitulo.NumeroDocumento.trimmed())
                                  .arg(baixa));
        e.codigoBaixa = QStringLiteral("1");
        e.diasBaixa = baixa;
    } else {
        e.codigoBaixa = QStringLiteral("2");
    }
    e.mensagem = LinhasMensagem(ATitulo);

    // Every segment is built before the batch counts change, so a refused title leaves them.
    QStringList segmentos;
    // Counts on a copy. If the batch already holds 3 records, this title gets 4, 5 and 6 for P, Q
    // and R, and 7 for S when there is a message.
    int seq = FQtRegLote;
    // P, Q, R is the order in the file as well as that of the numbers. The pointers lead to static
    // tables, so they stay valid after the list.
    for (const auto* reg : {&SegmentoP(), &SegmentoQ(), &SegmentoR()}) {
        e.sequencia = ++seq;
        segmentos << reg->Escrever(e);
    }
    if (!e.mensagem.isEmpty()) {
        e.sequencia = ++seq;
        segmentos << MontarMensagemSegmentoS(e);
    }
    // The sum is made in Moeda instead of adding two doubles, and is stored only now that every
    // segment has been written.
    const Moeda total = Reais(FValorTotalDocs) + Reais(ATitulo.ValorDocumento);
    FQtRegLote = seq;
    FValorTotalDocs = total.ParaDouble();
    // One entry for the whole title, however many segments it has; the trailer's count of titles
    // depends on this.
    return segmentos.join(Crlf);
}

QString TVorqCaixaEconomica::GerarRegistroTrailler240(QStringList& ARemessa)
{
    Envio240 e;
    e.boleto = &Boleto();
    e.banco = QStringLiteral("%1").arg(FNumero, 3, 10, QLatin1Char('0'));
    // Adds the batch header and trailer to the detail records; the file total below adds the
    // file's own two as well. Two titles without messages make 6 records, so 8 in the batch and 10
    // in the file.
    e.registrosLote = FQtRegLote + 2;
    // Relies on one entry for the headers and one per title: a list of 4 entries means 3 titles.
    // An empty list gives 0 instead of -1.
    e.titulos = std::max<qint64>(ARemessa.size() - 1, 0);
    e.registrosArquivo = FQtRegLote + 4;
    e.total = Reais(FValorTotalDocs);
    // The totals belong to this file only, even when a record below fails.
    FQtRegLote = 0;
    FValorTotalDocs = 0;
    return TrailerLote240().Escrever(e) + Crlf + TrailerArquivo240().Escrever(e);
}

void TVorqCaixaEconomica::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    TVorqCedente& c = b.Cedente();
    // value() gives an empty text for a missing line instead of reading past the end of the list.
    const QString header = ARetorno.value(0);
    // The bank is checked before the length, so a file of another bank is reported as such even if
    // its lines have another size.
    if (LerTexto(header, 1, 1, 3, "número do banco") != QStringLiteral("%1").arg(FNumero, 3, 10, QLatin1Char('0')))
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    if (header.size() != 240)
        throw ErroCnab(QStringLiteral("Linha 1 com %1 posições; o layout pede 240.").arg(header.size()));
    const QString agencia = LerTexto(header, 1, 53, 5, "agência").trimmed();
    // Five digits here and one at 64 together are the six positions where the remittance writes
    // the beneficiary's code. They are joined again for the comparison and for CodigoCedente.
    const QString conta = LerTexto(header, 1, 59, 5, "conta").trimmed();
    const QString digitoConta = LerTexto(header, 1, 64, 1, "dígito da conta");
    const QString nome = LerTexto(header, 1, 73, 30, "nome da empresa").trimmed();
    const int numeroArquivo = CodigoOu(LerTexto(header, 1, 158, 6, "número do arquivo"));

    const QString lote = ARetorno.value(1);
    if (lote.size() != 240)
        throw ErroCnab(QStringLiteral("Linha 2 com %1 posições; o layout pede 240.").arg(lote.size()));
    const TVorqPessoaCedente tipoArquivo = LerTexto(lote, 2, 18, 1, "tipo de inscrição") == QLatin1String("1") ? pFisica : pJuridica;
    // The batch header has 15 positions for the inscription from 19 on; reading from 20 takes the
    // last 14 and leaves out the extra one in front.
    const QString documento = InscricaoDoRetorno(LerTexto(lote, 2, 20, 14, "inscrição").trimmed(), tipoArquivo, c.CNPJCPF());
    const QDate dataArquivo = Data(LerCampo(lote, 2, D8(192, "data do arquivo")));
    const QDate dataCredito = Data(LerCampo(lote, 2, D8(200, "data do crédito")));

    // Either the file must match the registered beneficiary or the beneficiary is taken over from
    // the file. All header fields are read before this point, so a header that cannot be read
    // changes nothing in the beneficiary.
    if (!b.LeCedenteRetorno) {
        if (documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        // Compared as numbers, because the file pads with zeros: branch "01234" matches a
        // registered "1234".
        if (!MesmoNumero(agencia, Digitos(c.Agencia())) || !MesmoNumero(conta + digitoConta, Digitos(c.CodigoCedente)))
            throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    } else {
        c.Nome = nome;
        c.setTipoInscricao(tipoArquivo);
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = digitoConta;
        c.CodigoCedente = conta + digitoConta;
    }
    b.NumeroArquivo = numeroArquivo;
    // A missing or invalid date keeps the one the boleto already has.
    if (dataArquivo.isValid())
        b.DataArquivo = dataArquivo;
    if (dataCredito.isValid())
        b.DataCreditoLanc = dataCredito;

    // Cleared only once both headers are accepted, so a refused file leaves the earlier titles in
    // place.
    b.ListadeBoletos().Clear();
    const auto& segT = SegmentoT();
    // The title of the last T segment. U and W lines carry no title of their own and add to this
    // one, so the order of the lines matters.
    TVorqTitulo* atual = nullptr;
    // The last line is left out. i counts from zero and n from one, since the error messages
    // number the lines as a reader would.
    for (int i = 1; i + 1 < ARetorno.size(); ++i) {
        const QString& l = ARetorno[i];
        const int n = i + 1;
        if (l.size() != 240)
            throw ErroCnab(QStringLiteral("Linha %1 com %2 posições; o layout pede 240.").arg(n).arg(l.size()));
        // Index 13 is position 14, the segment letter. The length check has to come first, because
        // at() needs a line that long.
        const QChar segmento = l.at(13);
        if (segmento == QLatin1Char('T')) {
            // Parsed before the title is created, so a line that cannot be read leaves no empty
            // title in the list.
            const auto valores = segT.Valores(l, n);
            Leitura ctx{this, &b.CriarTituloNaLista()};
            atual = ctx.titulo;
            segT.Aplicar(valores, ctx);
            TVorqTitulo& t = *atual;
            const QString motivos = Texto(valores.back());
            // The first pair serves twice, as the liquidation code and as the first of the motives
            // below.
            t.CodigoLiquidacao = motivos.left(2);
            t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(CodigoOu(t.CodigoLiquidacao));
            t.Liquidacao.Origem.clear();
            t.Liquidacao.FormaPagto.clear();
            // Blank or all zeros means the company sent no number of its own; both it and the
            // document number then take the nosso número. The test works on a copy because
            // remove() changes the text.
            if (QString(t.SeuNumero).remove(QLatin1Char('0')).trimmed().isEmpty()) {
                t.SeuNumero = t.NossoNumero();
                t.NumeroDocumento = t.NossoNumero();
            }
            // Ten characters are five codes of two. "0304000000" adds "03" and "04" and skips the
            // three zero pairs. The text is kept as read, with its leading zero, and the
            // description depends on the occurrence set by Aplicar just before.
            for (int k = 0; k < 5; ++k) {
                const QString m = motivos.mid(k * 2, 2);
                const int codigo = CodigoOu(m);
                if (codigo == 0)
                    continue;
                t.MotivoRejeicaoComando.append(m);
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, codigo));
            }
        } else if (!atual) {
            continue; // nothing before the first title belongs to one
        } else if (segmento == QLatin1Char('U')) {
            // Read before the shared reader runs and assigned after it, so these two values
            // prevail over whatever it puts in the same fields. An unreadable amount also stops
            // here before this line has changed the title.
            const double pago = EmReais(LerCampo(l, n, V(78, 15, "valor pago")));
            const double liquido = EmReais(LerCampo(l, n, V(93, 15, "valor líquido")));
            LerSegmentoU240(l, n, *atual);
            atual->ValorPago = pago;
            atual->ValorRecebido = liquido;
        } else if (segmento == QLatin1Char('W')) {
            // Each W line adds one more motive to the title. Its description uses the occurrence
            // of this line and not the title's, since the same code can mean something else under
            // another occurrence.
            const int ocorrencia = int(LerInteiro(l, n, 16, 2, "código de movimento"));
            // The same two positions are read as text, to keep the leading zero in the list, and
            // as a number, for the table.
            const QString motivo = LerTexto(l, n, 29, 2, "motivo");
            const int codigo = int(LerInteiro(l, n, 29, 2, "motivo"));
            atual->MotivoRejeicaoComando.append(motivo);
            atual->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(ocorrencia), codigo));
        }
    }
}

// ---- CNAB 400 ---------------------------------------------------------------------------------

void TVorqCaixaEconomica::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    Envio400 e;
    e.boleto = &Boleto();
    e.numeroRemessa = NumeroRemessa;
    e.hoje = QDate::currentDate();
    // Unlike the 240 methods, which return text, the 400 methods append to the list themselves;
    // its size is their only counter.
    ARemessa.append(Header400().Escrever(e));
}

void TVorqCaixaEconomica::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    Envio400 e;
    e.boleto = &Boleto();
    e.titulo = &ATitulo;
    const TVorqCedente& c = e.cedente();
    e.modalidade = MontarCodigoModalidade(ATitulo);
    // Modality 11, wallet RG sent by the bank, goes out with a nosso número of zeros, whatever the
    // title holds. The others send the real number; mid(2, 15) drops the two digits of the
    // modality, which has its own field.
    const QString ns = CalcularCodigoModalidade(ATitulo.Carteira(), ATitulo) == 11 ? QString(20, QLatin1Char('0'))
                                                                                   : MontarNossoNumeroCompleto(ATitulo);
    e.nossoNumero15 = ns.mid(2, 15);
    // An agreement code longer than six characters changes the record type from 1 to 7.
    // LerRetorno400 accepts both types for the same reason.
    e.tipoRegistro = c.Convenio.trimmed().size() > 6 ? QStringLiteral("7") : QStringLiteral("1");
    e.inscricaoCedente = c.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02");
    // The branch is kept with five digits; the record has four, as the header: only a zero on the
    // left may go.
    e.agencia4 = ZerosEsquerda(Digitos(c.Agencia()), 4, "agência");
    e.ocorrencia = Ocorrencia400(ATitulo.OcorrenciaOriginal.Tipo);
    e.aceite = ATitulo.Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N");
    e.especie = Especie400(ATitulo.EspecieDoc);
    // Only these two choices have a code in this record; the check runs before the title or the
    // list is touched.
    switch (c.ResponEmissao) {
    case tbCliEmite: e.emissao = QStringLiteral("20"); break;
    case tbBancoEmite: e.emissao = QStringLiteral("11"); break;
    default:
        // The layout has no code for reissuing: a guessed one would tell the bank something else.
        throw EVorqBoleto(QStringLiteral("Título %1: a emissão do boleto escolhida não existe no layout CNAB 400 da %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    }
    MultaEmPercentual(ATitulo);

    // Three cases: no discount gives zeros, a discount without a usable date gives the sevens, and
    // otherwise the date has six digits, so 5 March 2024 becomes "050324". Dates up to 1 January
    // 2000 count as not filled in.
    if (ATitulo.ValorDesconto == 0)
        e.dataDesconto = QStringLiteral("000000");
    else if (!ATitulo.DataDesconto.isValid() || ATitulo.DataDesconto <= QDate(2000, 1, 1))
        e.dataDesconto = QStringLiteral("777777");
    else
        e.dataDesconto = ATitulo.DataDesconto.toString(QStringLiteral("ddMMyy"));
    // The date is sent only when there is interest to charge and the date is valid; otherwise it
    // stays empty.
    if (ATitulo.ValorMoraJuros > 0 && ATitulo.DataMoraJuros.isValid())
        e.dataJuros = ATitulo.DataMoraJuros;
    const qint64 protesto = DiasAposVencimento(ATitulo, ATitulo.DataProtesto());
    // Without a protest date after the due date, the 99 set in Envio400 remains.
    if (protesto > 0) {
        ProtestoAte99(ATitulo, protesto);
        e.diasProtesto = protesto;
    }
    // The fine is the amount the slip prints, in cents like every amount of the record.
    e.multa = ATitulo.PercentualMulta > 0 ? CentavosMulta(ATitulo) : 0;
    e.mensagem = LinhasMensagem(ATitulo);
    // The detail has room for one line; a single-line message is therefore complete without a
    // second record.
    e.primeiraMensagem = e.mensagem.isEmpty() ? QString() : e.mensagem.first();

    // The instructions go back into the title; the caller hands the title itself.
    TVorqTitulo& titulo = const_cast<TVorqTitulo&>(ATitulo);
    // Replaces whatever instructions the title had: 01 with a protest term, 02 without. This must
    // come before the detail is written, because its table reads both from the title, which is the
    // object e.titulo points to.
    titulo.Instrucao1 = protesto > 0 ? QStringLiteral("01") : QStringLiteral("02");
    titulo.Instrucao2 = QStringLiteral("00");

    // The list has not grown yet, so the detail is its size plus one and the message plus two.
    // With only the header in it, they become 2 and 3.
    e.sequencia = ARemessa.size() + 1;
    const QString detalhe = Detalhe400().Escrever(e);
    QString mensagem;
    // From two lines on, the message gets its own record with up to six of them.
    if (e.mensagem.size() >= 2) {
        e.sequencia = ARemessa.size() + 2;
        mensagem = Mensagem400().Escrever(e);
    }
    // One line per record, so each sequence number is its line number.
    ARemessa.append(detalhe);
    if (!mensagem.isEmpty())
        ARemessa.append(mensagem);
}

void TVorqCaixaEconomica::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Envio400 e;
    e.boleto = &Boleto();
    // The number of the last line, which is right only when every title has already been appended.
    e.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(e));
}

void TVorqCaixaEconomica::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    FTamanhoMaximoNossoNum = 15;
    const QString header = ARetorno.value(0);
    // Compared as a number, so the bank's three digits do not have to match as text.
    if (CodigoOu(LerTexto(header, 1, 77, 3, "número do banco")) != FNumero)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    if (header.size() != 400)
        throw ErroCnab(QStringLiteral("Linha 1 com %1 posições; o layout pede 400.").arg(header.size()));
    // The header is read in full before the beneficiary or the boleto is changed.
    const QString agencia = LerTexto(header, 1, 27, 4, "agência").trimmed();
    const QString conta = LerTexto(header, 1, 34, 8, "conta").trimmed();
    const QString nome = LerTexto(header, 1, 47, 30, "nome da empresa").trimmed();
    const QDate dataArquivo = Data(LerCampo(header, 1, D6(95, "data de gravação")));
    const int numeroArquivo = CodigoOu(LerTexto(header, 1, 390, 5, "número do arquivo"));

    TVorqCedente& c = b.Cedente();
    // In this layout only branch and account are compared or taken over; the inscription plays no
    // part. As in the 240 reader, leading zeros make no difference.
    if (!b.LeCedenteRetorno) {
        if (!MesmoNumero(agencia, Digitos(c.Agencia())) || !MesmoNumero(conta, Digitos(c.Conta())))
            throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    } else {
        c.Nome = nome;
        c.setAgencia(agencia);
        c.setConta(conta);
    }
    if (dataArquivo.isValid())
        b.DataArquivo = dataArquivo;
    b.NumeroArquivo = numeroArquivo;

    // Reached only with an accepted header, so a refused file does not empty the list.
    b.ListadeBoletos().Clear();
    const auto& detalhe = Detalhe400Lido();
    // Leaves out the header at index 0 and the last line, the trailer.
    for (int i = 1; i + 1 < ARetorno.size(); ++i) {
        const QString& l = ARetorno[i];
        // Only detail lines of type 1 or 7 become titles; other types are passed over without
        // being parsed.
        if (!l.startsWith(QLatin1Char('1')) && !l.startsWith(QLatin1Char('7')))
            continue;
        // Parsed first, so an error in the line, reported with its number counted from one, adds
        // no title.
        const auto valores = detalhe.Valores(l, i + 1);
        Leitura ctx{this, &b.CriarTituloNaLista()};
        detalhe.Aplicar(valores, ctx);
        TVorqTitulo& t = *ctx.titulo;
        bool ok = false;
        // A blank, a text with letters and a row of zeros all count as no number. SeuNumero and
        // the document number then both take the nosso número as the title holds it.
        const qint64 seu = t.SeuNumero.trimmed().toLongLong(&ok);
        if (!ok || seu == 0) {
            t.SeuNumero = t.NossoNumero();
            t.NumeroDocumento = t.NossoNumero();
        }
    }
}

} // namespace vorq
