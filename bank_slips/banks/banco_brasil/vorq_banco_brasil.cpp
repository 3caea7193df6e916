/*
 * Writes Banco do Brasil's CNAB 240 and CNAB 400 remittances, reads its returns, and builds the
 * bank number, check digit and bar code of a slip. A writing method fills an Envio and hands it to
 * a static record table, whose lambdas pull the fields from it; a return line goes the other way,
 * through a table whose setters fill the title held by a Leitura. FormatarNossoNumero and
 * CalcularTamMaximoNossoNumero are the base of the bank number for the slip, the bar code and both
 * remittances, and the maximum size is state that a return reader overrides while it runs. A
 * remittance must be built in order, header, titles, trailer, because the sequence numbers and
 * totals come from the size of ARemessa or from the title's place in the list.
 */
#include "bank_slips/banks/banco_brasil/vorq_banco_brasil.h"

#include <QDateTime>

#include "bank_slips/banks/banco_brasil/banco_brasil_tabelas.h"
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

using VorqUtil::CompletarEsquerda;
using VorqUtil::SomenteDigitos;

const QChar Zero = QLatin1Char('0');

// A check digit, or the fill the layout wants when there is none. Its fields are SemCorte: a digit
// longer than the field is refused, never cut to its first character.
QString DigitoOu(const QString& texto, QChar fill)
{
    return texto.isEmpty() ? QString(fill) : texto;
}

// The CNAB 400 lines go upper case letter by letter, accented letters too (É, Ç), so no line
// changes length.
QString Maiusculas(QString linha)
{
    // QString::toUpper() can lengthen a text, turning ß into SS, which would push the columns
    // after it to the right. QChar maps one character to one character.
    for (QChar& c : linha)
        c = c.toUpper();
    return linha;
}

// Whole days from the due date to a later protest date, 0 when there is none; a term over 99
// days is refused.
int DiasProtesto(const TVorqTitulo& t) { return banco_brasil::DiasProtesto(t, QStringLiteral("Banco do Brasil")); }

// ---- remittance ---------------------------------------------------------------------------

// What a record is written from: the component, the title and what this bank derives from it.
struct Envio {
    // Both pointers are borrowed. Header and trailer records are written with titulo left null, so
    // a field added to one of those tables must not read it.
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    // The date and the time of a header both come from this one reading of the clock, so a file
    // made around midnight can't carry the date of one day and the time of another.
    QDateTime agora;
    qint64 numeroRemessa = 0;
    // Its meaning depends on the layout: in CNAB 240 it is the count of detail records that come
    // before this title's segment P, and in CNAB 400 it is the number of the line itself.
    qint64 sequencia = 0;
    QString carteiraArquivo;  // portfolio of the first title (file and batch headers)
    // A layout uses part of these: codigoCarteira and protestoCodigo go to segment P, while digito
    // and instrucoes go to the CNAB 400 details. A table for one layout finds the other's fields
    // empty.
    QString movimento, nossoNumero, digito, codigoCarteira, protestoCodigo, protestoDias, instrucoes;
    // Read by both CNAB 240 trailers with a different total, so it has to be set again between the
    // two.
    qint64 registros = 0;

    // Dereferences boleto without a test: set boleto before an Envio is passed to a table or asked
    // for its assignor.
    const TVorqCedente& cedente() const { return boleto->Cedente(); }
};

using CampoE = Campo<Envio>;

// ---- CNAB 240 ----

// Positions 1-8 of every record: bank, batch and record type.
CampoE Banco240() { return Const(N(1, 3, "código do banco"), "001"); }
// "0000" marks the file header; the batch header, its segments and its trailer all carry "0001",
// since a remittance has a single batch.
CampoE Lote(const char* lote) { return Const(N(4, 4, "lote"), lote); }
// The types written here are "0" for the file header, "1" for the batch header, "3" for the
// segments and "5" for the batch trailer.
CampoE TipoRegistro(const char* tipo) { return Const(N(8, 1, "tipo de registro"), tipo); }

// Whatever is not pFisica is written as a company, "2".
QString TipoInscricaoCedente(const Envio& e) { return e.cedente().TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2"); }

// Fields 18 to 72 of the file header and 18 to 73 of the batch header differ only in the width
// of the document (14 and 15): one declaration per header keeps each position table readable.
const Registro<Envio>& HeaderArquivo240()
{
    // The table is built on the first call and kept for the life of the program, so its lambdas
    // must take everything from the Envio and capture nothing that belongs to one call. Positions
    // count from 1 and each field starts where the one before it ends: the name at 73 is 30 wide,
    // so the next field starts at 103. Changing a width means moving all the fields after it.
    static const Registro<Envio> r(
        "header de arquivo", 240,
        {
            Banco240(), Lote("0000"), TipoRegistro("0"), Vazio(9, 9),
            Por(X(18, 1, "tipo de inscrição"), [](const Envio& e) -> Valor { return TipoInscricaoCedente(e); }),
            Por(Z(19, 14, "inscrição"), [](const Envio& e) -> Valor { return InscricaoDoCedente(e.cedente()); }),
            Por(Z(33, 9, "convênio"), [](const Envio& e) -> Valor { return e.cedente().Convenio; }),
            Const(X(42, 4, "cobrança cedente"), "0014"),
            Por(X(46, 2, "carteira"), [](const Envio& e) -> Valor { return e.carteiraArquivo; }),
            Por(Z(48, 3, "variação da carteira"), [](const Envio& e) -> Valor { return e.cedente().Modalidade.trimmed(); }),
            Vazio(51, 2),
            Por(Z(53, 5, "agência"), [](const Envio& e) -> Valor { return SomenteDigitos(e.cedente().Agencia()); }),
            Por(SemCorte(X(58, 1, "dígito da agência")), [](const Envio& e) -> Valor { return DigitoOu(e.cedente().AgenciaDigito, Zero); }),
            Por(Z(59, 12, "conta"), [](const Envio& e) -> Valor { return SomenteDigitos(e.cedente().Conta()); }),
            Por(SemCorte(X(71, 1, "dígito da conta")), [](const Envio& e) -> Valor { return DigitoOu(e.cedente().ContaDigito, Zero); }),
            Vazio(72, 1),
            Por(X(73, 30, "nome da empresa"),
                [](const Envio& e) -> Valor { return VorqUtil::RemoverAcentos(e.cedente().Nome).toUpper(); }),
            Const(X(103, 30, "nome do banco"), "BANCO DO BRASIL"),
            Vazio(133, 10),
            Const(N(143, 1, "código remessa"), "1"),
            Por(D8(144, "data de geração"), [](const Envio& e) -> Valor { return e.agora.date(); }),
            Por(N(152, 6, "hora de geração"), [](const Envio& e) -> Valor { return e.agora.time().toString(QStringLiteral("HHmmss")); }),
            Por(N(158, 6, "número sequencial do arquivo"), [](const Envio& e) -> Valor { return e.numeroRemessa; }),
            Const(N(164, 3, "versão do layout"), "030"),
            Zerado(167, 5),
            Vazio(172, 20),
            Zerado(192, 20),
            Vazio(212, 11),
            Const(X(223, 3, "identificação"), "CSP"),
            Zerado(226, 3),
            Vazio(229, 12),
        });
    return r;
}

const Registro<Envio>& HeaderLote240()
{
    // The wider document moves the rest by one column: the agreement is at 34 here and at 33 in
    // the file header. GerarRegistroHeader240 writes both headers from the same Envio, so they
    // agree on portfolio, number and date.
    static const Registro<Envio> r(
        "header de lote", 240,
        {
            Banco240(), Lote("0001"), TipoRegistro("1"),
            Const(X(9, 1, "operação"), "R"),
            Const(N(10, 2, "serviço"), "01"),
            Zerado(12, 2),
            Const(N(14, 3, "versão do lote"), "020"),
            Vazio(17, 1),
            Por(X(18, 1, "tipo de inscrição"), [](const Envio& e) -> Valor { return TipoInscricaoCedente(e); }),
            Por(Z(19, 15, "inscrição"), [](const Envio& e) -> Valor { return InscricaoDoCedente(e.cedente()); }),
            Por(Z(34, 9, "convênio"), [](const Envio& e) -> Valor { return e.cedente().Convenio; }),
            Const(X(43, 4, "cobrança cedente"), "0014"),
            Por(X(47, 2, "carteira"), [](const Envio& e) -> Valor { return e.carteiraArquivo; }),
            Por(Z(49, 3, "variação da carteira"), [](const Envio& e) -> Valor { return e.cedente().Modalidade.trimmed(); }),
            Vazio(52, 2),
            Por(Z(54, 5, "agência"), [](const Envio& e) -> Valor { return SomenteDigitos(e.cedente().Agencia()); }),
            Por(SemCorte(X(59, 1, "dígito da agência")), [](const Envio& e) -> Valor { return DigitoOu(e.cedente().AgenciaDigito, Zero); }),
            Por(Z(60, 12, "conta"), [](const Envio& e) -> Valor { return SomenteDigitos(e.cedente().Conta()); }),
            Por(SemCorte(X(72, 1, "dígito da conta")), [](const Envio& e) -> Valor { return DigitoOu(e.cedente().ContaDigito, Zero); }),
            Vazio(73, 1),
            Por(X(74, 30, "nome da empresa"), [](const Envio& e) -> Valor { return e.cedente().Nome; }),
            Vazio(104, 80),
            Por(N(184, 8, "número da remessa"), [](const Envio& e) -> Valor { return e.numeroRemessa; }),
            Por(D8(192, "data de gravação"), [](const Envio& e) -> Valor { return e.agora.date(); }),
            Zerado(200, 8),
            Vazio(208, 33),
        });
    return r;
}

CampoE Sequencia(int desvio)
{
    // The offset is captured by value because the field outlives this call inside a static table.
    // For the second title sequencia is 3, so segments P, Q and R are numbered 4, 5 and 6.
    return Por(N(9, 5, "sequencial do registro"), [desvio](const Envio& e) -> Valor { return e.sequencia + desvio; });
}
// Shared by the three segments, so a title can't go out with one movement in P and another in Q or
// R.
CampoE Movimento() { return Por(N(16, 2, "código de movimento"), [](const Envio& e) -> Valor { return e.movimento; }); }

// An amount of zero or less, or one that is not a number, becomes an empty Moeda. The interest and
// discount codes use the same "greater than zero" test, so a code and its amount tell the same
// story.
Moeda SeMaiorQueZero(double v) { return v > 0 ? Reais(v) : Moeda(); }

const Registro<Envio>& SegmentoP()
{
    // The first of the three records of a title. Agreement data comes from the assignor, values
    // and dates from the title, and what needs a decision (bank number, portfolio code, protest)
    // arrives already worked out in the Envio by GerarRegistroTransacao240.
    static const Registro<Envio> r(
        "segmento P", 240,
        {
            Banco240(), Lote("0001"), TipoRegistro("3"), Sequencia(1), Const(X(14, 1, "segmento"), "P"), Vazio(15, 1),
            Movimento(),
            Por(Z(18, 5, "agência"), [](const Envio& e) -> Valor { return e.cedente().Agencia(); }),
            Por(SemCorte(X(23, 1, "dígito da agência")), [](const Envio& e) -> Valor { return DigitoOu(e.cedente().AgenciaDigito, Zero); }),
            Por(Z(24, 12, "conta"), [](const Envio& e) -> Valor { return e.cedente().Conta(); }),
            Por(SemCorte(X(36, 1, "dígito da conta")), [](const Envio& e) -> Valor { return DigitoOu(e.cedente().ContaDigito, Zero); }),
            Vazio(37, 1),
            Por(X(38, 20, "nosso número"), [](const Envio& e) -> Valor { return e.nossoNumero; }),
            Por(X(58, 1, "código da carteira"), [](const Envio& e) -> Valor { return e.codigoCarteira; }),
            Const(N(59, 1, "cadastramento"), "1"),
            Por(N(60, 1, "tipo de documento"), [](const Envio& e) -> Valor { return qint64(e.cedente().TipoDocumento); }),
            Por(N(61, 2, "emissão e distribuição"),
                [](const Envio& e) -> Valor { return banco_brasil::CodigoEmissao240(e.cedente().ResponEmissao); }),
            Por(X(63, 15, "número do documento"), [](const Envio& e) -> Valor { return e.titulo->NumeroDocumento; }),
            Por(D8(78, "vencimento"), [](const Envio& e) -> Valor { return e.titulo->Vencimento(); }),
            Por(V(86, 15, "valor do título"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorDocumento); }),
            Zerado(101, 5),
            Vazio(106, 1),
            Por(X(107, 2, "espécie do título"), [](const Envio& e) -> Valor { return banco_brasil::CodigoEspecie240(e.titulo->EspecieDoc); }),
            Por(X(109, 1, "aceite"), [](const Envio& e) -> Valor { return e.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
            Por(D8(110, "data de emissão"), [](const Envio& e) -> Valor { return e.titulo->DataDocumento; }),
            Por(N(118, 1, "código de juros"), [](const Envio& e) -> Valor { return qint64(e.titulo->ValorMoraJuros > 0 ? 1 : 3); }),
            Por(D8(119, "data de juros"),
                [](const Envio& e) -> Valor {
                    // The date needs an amount beside it: a date left on a title without interest
                    // is not sent, as its code is then 3.
                    return e.titulo->ValorMoraJuros > 0 && DataPositiva(e.titulo->DataMoraJuros) ? e.titulo->DataMoraJuros : QDate();
                }),
            Por(V(127, 15, "juros"), [](const Envio& e) -> Valor { return SeMaiorQueZero(e.titulo->ValorMoraJuros); }),
            Por(N(142, 1, "código do desconto"),
                [](const Envio& e) -> Valor {
                    // Written as a negation so that a value that is not a number also counts as no
                    // discount.
                    if (!(e.titulo->ValorDesconto > 0))
                        return qint64(0);
                    // The date picks the code: a discount of 10.00 with a usable date gives 1, the
                    // same discount without one gives 3.
                    return qint64(DataPositiva(e.titulo->DataDesconto) ? 1 : 3);
                }),
            Por(D8(143, "data do desconto"),
                [](const Envio& e) -> Valor {
                    // The same two conditions that give code 1 above, so the date is filled
                    // exactly when the code is 1. Change both together.
                    return e.titulo->ValorDesconto > 0 && DataPositiva(e.titulo->DataDesconto) ? e.titulo->DataDesconto : QDate();
                }),
            Por(V(151, 15, "desconto"), [](const Envio& e) -> Valor { return SeMaiorQueZero(e.titulo->ValorDesconto); }),
            Por(V(166, 15, "IOF"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorIOF); }),
            Por(V(181, 15, "abatimento"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorAbatimento); }),
            Por(X(196, 25, "uso da empresa"), [](const Envio& e) -> Valor { return e.titulo->SeuNumero; }),
            Por(N(221, 1, "código de protesto"), [](const Envio& e) -> Valor { return e.protestoCodigo; }),
            Por(N(222, 2, "dias de protesto"), [](const Envio& e) -> Valor { return e.protestoDias; }),
            Const(N(224, 1, "código de baixa"), "0"),
            Zerado(225, 3),
            Const(N(228, 2, "moeda"), "09"),
            Zerado(230, 10),
            Vazio(240, 1),
        });
    return r;
}

const Registro<Envio>& SegmentoQ()
{
    // Second record of a title: who pays, and the guarantor if there is one. A payer who is not
    // pJuridica is written as a person, 1; the CNAB 400 detail differs, with 0 for a payer who is
    // neither kind.
    static const Registro<Envio> r(
        "segmento Q", 240,
        {
            Banco240(), Lote("0001"), TipoRegistro("3"), Sequencia(2), Const(X(14, 1, "segmento"), "Q"), Vazio(15, 1),
            Movimento(),
            Por(N(18, 1, "tipo de inscrição do sacado"),
                [](const Envio& e) -> Valor { return qint64(e.titulo->Sacado.Pessoa == pJuridica ? 2 : 1); }),
            Por(Z(19, 15, "inscrição do sacado"), [](const Envio& e) -> Valor { return InscricaoDoSacado(*e.titulo); }),
            Por(X(34, 40, "nome do sacado"), [](const Envio& e) -> Valor { return e.titulo->Sacado.NomeSacado; }),
            Por(X(74, 40, "endereço"),
                [](const Envio& e) -> Valor {
                    const TVorqSacado& s = e.titulo->Sacado;
                    // The separators are added even around empty parts: "Rua A" with no number and
                    // no complement becomes "Rua A" followed by two spaces. All three parts share
                    // the 40 columns.
                    return s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento;
                }),
            Por(X(114, 15, "bairro"), [](const Envio& e) -> Valor { return e.titulo->Sacado.Bairro; }),
            Por(Z(129, 8, "CEP"), [](const Envio& e) -> Valor { return SomenteDigitos(e.titulo->Sacado.CEP); }),
            Por(X(137, 15, "cidade"), [](const Envio& e) -> Valor { return e.titulo->Sacado.Cidade; }),
            Por(X(152, 2, "UF"), [](const Envio& e) -> Valor { return e.titulo->Sacado.UF; }),
            Por(N(154, 1, "tipo de inscrição do avalista"),
                [](const Envio& e) -> Valor {
                    const TVorqSacadoAvalista& a = e.titulo->Sacado.SacadoAvalista;
                    // A company gives 2 whether or not its document is filled. For the other kinds
                    // the document decides: 1 when there is one, 0 when it is empty, which is how
                    // a title without a guarantor goes out.
                    return qint64(a.Pessoa == pJuridica ? 2 : !a.CNPJCPF.isEmpty() ? 1 : 0);
                }),
            // A document is a number: zeros on the left, as every other document of the file.
            Por(Z(155, 15, "inscrição do avalista"),
                [](const Envio& e) -> Valor { return InscricaoDoAvalista(*e.titulo); }),
            Por(X(170, 40, "nome do avalista"), [](const Envio& e) -> Valor { return e.titulo->Sacado.SacadoAvalista.NomeAvalista; }),
            Zerado(210, 3),
            Vazio(213, 28),
        });
    return r;
}

// One test for the penalty code and its percentage, in segment R and in the CNAB 400 penalty
// record, so that a code for "has a penalty" can't go out beside an empty percentage.
bool TemMulta(const Envio& e) { return e.titulo->PercentualMulta > 0; }

const Registro<Envio>& SegmentoR()
{
    // Written for every title, even without a penalty, when the code is 0. The sequence numbers
    // and the trailer totals count on three records per title, so leaving this one out would upset
    // both.
    static const Registro<Envio> r(
        "segmento R", 240,
        {
            Banco240(), Lote("0001"), TipoRegistro("3"), Sequencia(3), Const(X(14, 1, "segmento"), "R"), Vazio(15, 1),
            Movimento(),
            Zerado(18, 48),
            Por(N(66, 1, "código da multa"), [](const Envio& e) -> Valor { return qint64(TemMulta(e) ? 2 : 0); }),
            Por(D8(67, "data da multa"), [](const Envio& e) -> Valor { return e.titulo->DataInicioMultaSeHouver(); }),
            Por(V(75, 15, "percentual da multa"),
                [](const Envio& e) -> Valor { return TemMulta(e) ? Reais(e.titulo->PercentualMulta) : Moeda(); }),
            Vazio(90, 110),
            Zerado(200, 8),
            Zerado(208, 33),
        });
    return r;
}

const Registro<Envio>& TrailerLote240()
{
    // The total covers the batch alone: its header, three segments per title and this trailer.
    // GerarRegistroTrailler240 works it out.
    static const Registro<Envio> r(
        "trailer de lote", 240,
        {
            Banco240(), Lote("0001"), TipoRegistro("5"), Vazio(9, 9),
            Por(N(18, 6, "quantidade de registros do lote"), [](const Envio& e) -> Valor { return e.registros; }),
            Zerado(24, 92),
            Vazio(116, 125),
        });
    return r;
}

const Registro<Envio>& TrailerArquivo240()
{
    // The common trailer supplies the layout; this bank adds its own bank field and the number of
    // records. registros must hold the total of the file by the time this is written, not that of
    // the batch.
    static const Registro<Envio> r =
        TrailerArquivoPadrao240<Envio>(Banco240(), [](const Envio& e) -> Valor { return e.registros; }, false);
    return r;
}

// ---- CNAB 400 ----

bool Convenio7(const TVorqCedente& c) { return c.Convenio.trimmed().size() > 6; }

// The last six columns of every CNAB 400 record, 395 to 400. The caller sets sequencia to the
// line's number before each record it writes.
CampoE Sequencia400() { return Por(N(395, 6, "número sequencial"), [](const Envio& e) -> Valor { return e.sequencia; }); }

const Registro<Envio>& Header400()
{
    // The agreement has two places and fills one of them: "123456" goes to column 41 and leaves
    // 130 empty, "1234567" leaves 41 empty and goes to 130. Convenio7 decides both, and also which
    // detail form follows. Unlike the CNAB 240 headers, missing check digits are passed on as they
    // are, without a zero in their place.
    static const Registro<Envio> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), "01REMESSA01"),
            Const(X(12, 15, "serviço"), "COBRANCA"),
            Por(X(27, 4, "agência"), [](const Envio& e) -> Valor { return e.cedente().Agencia(); }),
            Por(SemCorte(X(31, 1, "dígito da agência")), [](const Envio& e) -> Valor { return e.cedente().AgenciaDigito; }),
            Por(X(32, 8, "conta"), [](const Envio& e) -> Valor { return e.cedente().Conta(); }),
            Por(SemCorte(X(40, 1, "dígito da conta")), [](const Envio& e) -> Valor { return e.cedente().ContaDigito; }),
            Por(Z(41, 6, "convênio"),
                [](const Envio& e) -> Valor { return Convenio7(e.cedente()) ? QString() : e.cedente().Convenio.trimmed(); }),
            Por(X(47, 30, "nome da empresa"), [](const Envio& e) -> Valor { return e.cedente().Nome; }),
            Const(N(77, 3, "número do banco"), "001"),
            Const(X(80, 15, "nome do banco"), "BANCO DO BRASIL"),
            Por(D6(95, "data de gravação"), [](const Envio& e) -> Valor { return e.agora.date(); }),
            Por(N(101, 7, "número da remessa"), [](const Envio& e) -> Valor { return e.numeroRemessa; }),
            Vazio(108, 22),
            Por(X(130, 7, "convênio líder"),
                [](const Envio& e) -> Valor {
                    // Convenio7 has already found more than six characters, so an agreement of
                    // seven fills the field and needs no zeros.
                    return Convenio7(e.cedente()) ? CompletarEsquerda(e.cedente().Convenio.trimmed(), 7, Zero) : QString();
                }),
            Vazio(137, 258),
            Sequencia400(),
        });
    return r;
}

CampoE Inscricao400(int p)
{
    // Whatever is not pFisica is written as a company, 2. The position is a parameter captured by
    // value, as the field lives on in the static table.
    return Por(N(p, 2, "tipo de inscrição"), [](const Envio& e) -> Valor { return qint64(e.cedente().TipoInscricao() == pFisica ? 1 : 2); });
}

// Positions 1 to 101 of the two detail forms differ; 102 to 400 are shared.
#define BB_INICIO_DETALHE                                                                                               \
    Por(Z(4, 14, "inscrição da empresa"), [](const Envio& e) -> Valor { return InscricaoDoCedente(e.cedente()); }), \
        Por(Z(18, 4, "agência"), [](const Envio& e) -> Valor { return e.cedente().Agencia(); }),                        \
        Por(SemCorte(X(22, 1, "dígito da agência")), [](const Envio& e) -> Valor { return e.cedente().AgenciaDigito; }),  \
        Por(X(23, 8, "conta"), [](const Envio& e) -> Valor { return e.cedente().Conta(); }),                            \
        Por(SemCorte(X(31, 1, "dígito da conta")), [](const Envio& e) -> Valor { return e.cedente().ContaDigito; })

// Starts at column 102, so the form that uses it must end at 101: type 7 does with 95 + 7 and type
// 1 with 89 + 13. The lambdas name helpers defined further down, such as TipoCobranca400; that
// compiles because the macro is expanded only in the tables after them. Keep those helpers above
// the two detail tables.
#define BB_FIM_DETALHE                                                                                                     \
    Por(X(102, 5, "tipo de cobrança"), [](const Envio& e) -> Valor { return TipoCobranca400(e); }),                        \
        Por(X(107, 2, "carteira"), [](const Envio& e) -> Valor { return e.titulo->Carteira(); }),                            \
        Por(X(109, 2, "comando"), [](const Envio& e) -> Valor { return e.movimento; }),                                       \
        Por(X(111, 10, "seu número"), [](const Envio& e) -> Valor { return e.titulo->NumeroDocumento; }),                     \
        Por(D6(121, "vencimento"), [](const Envio& e) -> Valor { return e.titulo->Vencimento(); }),                           \
        Por(V(127, 13, "valor do título"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorDocumento); }),          \
        Const(N(140, 3, "banco"), "001"), Zerado(143, 4), Vazio(147, 1),                                                     \
        Por(Z(148, 2, "espécie do título"), [](const Envio& e) -> Valor { return Especie400(e.titulo->EspecieDoc); }),        \
        Por(X(150, 1, "aceite"), [](const Envio& e) -> Valor { return e.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }), \
        Por(D6(151, "data de emissão"), [](const Envio& e) -> Valor { return e.titulo->DataDocumento; }),                     \
        Por(X(157, 4, "instruções"), [](const Envio& e) -> Valor { return e.instrucoes; }),                                   \
        Por(V(161, 13, "juros de mora por dia"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorMoraJuros); }),    \
        Por(X(174, 6, "data limite do desconto"), [](const Envio& e) -> Valor { return LimiteDesconto400(*e.titulo); }),      \
        Por(V(180, 13, "desconto"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorDesconto); }),                  \
        Por(V(193, 13, "IOF"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorIOF); }),                            \
        Por(V(206, 13, "abatimento"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorAbatimento); }),              \
        Por(N(219, 2, "tipo de inscrição do sacado"),                                                                         \
            [](const Envio& e) -> Valor {                                                                                     \
                const TVorqPessoa p = e.titulo->Sacado.Pessoa;                                                                \
                return qint64(p == pFisica ? 1 : p == pJuridica ? 2 : 0);                                                     \
            }),                                                                                                               \
        Por(Z(221, 14, "inscrição do sacado"), [](const Envio& e) -> Valor { return InscricaoDoSacado(*e.titulo); }), \
        Por(X(235, 37, "nome do sacado"), [](const Envio& e) -> Valor { return e.titulo->Sacado.NomeSacado; }),               \
        Vazio(272, 3),                                                                                                        \
        Por(X(275, 40, "endereço do sacado"),                                                                                 \
            [](const Envio& e) -> Valor {                                                                                     \
                const TVorqSacado& s = e.titulo->Sacado;                                                                      \
                return s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + QStringLiteral(", ") +            \
                       s.Complemento.trimmed();                                                                               \
            }),                                                                                                               \
        Por(X(315, 12, "bairro"), [](const Envio& e) -> Valor { return e.titulo->Sacado.Bairro.trimmed(); }),                \
        Por(XEsquerda(327, 8, "CEP"), [](const Envio& e) -> Valor { return SomenteDigitos(e.titulo->Sacado.CEP); }),                 \
        Por(X(335, 15, "cidade"), [](const Envio& e) -> Valor { return e.titulo->Sacado.Cidade.trimmed(); }),                 \
        Por(X(350, 2, "UF"), [](const Envio& e) -> Valor { return e.titulo->Sacado.UF; }),                                    \
        Por(X(352, 40, "mensagem"),                                                                                           \
            [](const Envio& e) -> Valor { return e.titulo->Mensagem.isEmpty() ? QString() : e.titulo->Mensagem.first(); }),   \
        Por(X(392, 2, "dias para protesto"), [](const Envio& e) -> Valor { return e.protestoDias; }), Vazio(394, 1),          \
        Sequencia400()

QString TipoCobranca400(const Envio& e)
{
    // Portfolios other than 11 and 17 leave the field empty, whatever the characteristic.
    const qint64 carteira = NumeroOu(e.titulo->Carteira());
    if (carteira != 11 && carteira != 17)
        return {};
    // The characteristic is the assignor's here, while CodigoCarteira240 takes the title's own.
    // Those not listed leave the field empty.
    switch (e.cedente().CaracTitulo) {
    case tcVinculada: return QStringLiteral("02VIN");
    case tcDescontada: return QStringLiteral("04DSC");
    case tcVendor: return QStringLiteral("08VDR");
    default: return {};
    }
}

QString Especie400(const QString& especie)
{
    // These codes belong to CNAB 400 and can't be exchanged with those of segment P: "DM" is "01"
    // here and "02" there. The match is exact, so "dm" or "DM " is not found.
    static const std::pair<const char*, const char*> especies[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    for (const auto& [sigla, codigo] : especies)
        if (especie == QLatin1String(sigla))
            return QString::fromLatin1(codigo);
    // A species that is not listed goes empty, where CodigoEspecie240 would pass it on as it is.
    return {};
}

QString LimiteDesconto400(const TVorqTitulo& t)
{
    // Three outcomes: no discount gives six zeros, a discount without a usable date gives six
    // sevens, and a discount until 9 March 2024 gives "090324". The result is text, so its zeros
    // and sevens reach the record as written and are not taken for a date.
    if (!(t.ValorDesconto > 0))
        return QStringLiteral("000000");
    // 1 January 2000 and earlier count as no date.
    if (!t.DataDesconto.isValid() || t.DataDesconto <= QDate(2000, 1, 1))
        return QStringLiteral("777777");
    return t.DataDesconto.toString(QStringLiteral("ddMMyy"));
}

const Registro<Envio>& Detalhe400Convenio7()
{
    // Form for agreements of seven digits. The bank number fills 17 columns, seven of agreement
    // and ten of the title's own number, which is what FormatarNossoNumero returns for them. There
    // is no column for its check digit.
    static const Registro<Envio> r(
        "detalhe tipo 7", 400,
        {
            Const(N(1, 1, "tipo de registro"), "7"), Inscricao400(2), BB_INICIO_DETALHE,
            Por(XEsquerda(32, 7, "convênio"), [](const Envio& e) -> Valor { return e.cedente().Convenio.trimmed(); }),
            Por(X(39, 25, "controle do participante"), [](const Envio& e) -> Valor { return e.titulo->SeuNumero; }),
            Por(Z(64, 17, "nosso número"), [](const Envio& e) -> Valor { return e.nossoNumero; }),
            Zerado(81, 4), Vazio(85, 7),
            Por(Z(92, 3, "variação da carteira"), [](const Envio& e) -> Valor { return e.cedente().Modalidade.trimmed(); }),
            Zerado(95, 7), BB_FIM_DETALHE,
        });
    return r;
}

const Registro<Envio>& Detalhe400Convenio6()
{
    // Form for agreements of up to six digits. The bank number takes columns 63 to 73 and its
    // check digit has a column of its own at 74, so the digit travels in the Envio apart from the
    // number.
    static const Registro<Envio> r(
        "detalhe tipo 1", 400,
        {
            Const(N(1, 1, "tipo de registro"), "1"), Inscricao400(2), BB_INICIO_DETALHE,
            Por(XEsquerda(32, 6, "convênio"), [](const Envio& e) -> Valor { return e.cedente().Convenio.trimmed(); }),
            Por(X(38, 25, "controle do participante"), [](const Envio& e) -> Valor { return e.titulo->SeuNumero; }),
            Por(XEsquerda(63, 11, "nosso número"), [](const Envio& e) -> Valor { return e.nossoNumero; }),
            Por(X(74, 1, "dígito do nosso número"), [](const Envio& e) -> Valor { return e.digito; }),
            Zerado(75, 4), Vazio(79, 7),
            Por(Z(86, 3, "variação da carteira"), [](const Envio& e) -> Valor { return e.cedente().Modalidade.trimmed(); }),
            Zerado(89, 13), BB_FIM_DETALHE,
        });
    return r;
}

#undef BB_INICIO_DETALHE
#undef BB_FIM_DETALHE

const Registro<Envio>& Multa400()
{
    // Follows each title's detail, with code 2 and the percentage or with code 9 when there is no
    // penalty. A CNAB 400 title therefore takes two lines and two sequence numbers.
    static const Registro<Envio> r(
        "registro de multa", 400,
        {
            Const(N(1, 1, "tipo de registro"), "5"),
            Const(N(2, 2, "tipo de serviço"), "99"),
            Por(N(4, 1, "código da multa"), [](const Envio& e) -> Valor { return qint64(TemMulta(e) ? 2 : 9); }),
            Por(D6(5, "data da multa"), [](const Envio& e) -> Valor { return e.titulo->DataInicioMultaSeHouver(); }),
            Por(V(11, 12, "percentual da multa"),
                [](const Envio& e) -> Valor { return TemMulta(e) ? Reais(e.titulo->PercentualMulta) : Moeda(); }),
            Vazio(23, 372),
            Sequencia400(),
        });
    return r;
}

const Registro<Envio>& Trailer400()
{
    static const Registro<Envio> r = TrailerPadrao400<Envio>(Sequencia400());
    return r;
}

QString CodigoOcorrencia400(TVorqTipoOcorrencia tipo)
{
    // Maps the occurrence to the command at column 109 of the detail. Types that are not listed
    // fall to the default and go out as "01", the same as a new entry, so an instruction added to
    // the enumeration needs its own case here.
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarControleParticipante: return QStringLiteral("07");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    // Two types share "10", so the code alone can't tell which one was asked for.
    case toRemessaCancelarInstrucaoProtestoBaixa:
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("11");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    case toRemessaCancelarDesconto: return QStringLiteral("32");
    case toRemessaAlterarModalidade: return QStringLiteral("40");
    default: return QStringLiteral("01");
    }
}

// Position 58 of segment P, from the title's characteristic and the portfolio.
QString CodigoCarteira240(const TVorqTitulo& t)
{
    // Works in two steps: the characteristic proposes a code, then the portfolio keeps it or turns
    // it into "7". In portfolio 11 a tcVinculada title keeps "2"; in portfolio 12 the same title
    // becomes "7".
    QString c;
    switch (t.CaracTitulo) {
    case tcSimples: c = QStringLiteral("1"); break;
    case tcVinculada: c = QStringLiteral("2"); break;
    case tcCaucionada: c = QStringLiteral("3"); break;
    case tcDescontada: c = QStringLiteral("4"); break;
    case tcVendor: c = QStringLiteral("5"); break;
    // Matches none of the tests on the code, so the blank survives only in portfolios 31 and 51,
    // which keep whatever was proposed.
    default: c = QStringLiteral(" "); break;
    }
    const qint64 p = NumeroOu(t.Carteira());
    // Portfolio 17 is not in this pair: a tcSimples title there ends as "7".
    if ((p == 11 || p == 12) && c == QLatin1String("1"))
        return c;
    if ((p == 11 || p == 17) && (c == QLatin1String("2") || c == QLatin1String("3")))
        return c;
    if (p == 31 || p == 51 || ((p == 11 || p == 17) && c == QLatin1String("4")))
        return c;
    // Also the end for tcVendor in all portfolios but 31 and 51: its "5" is kept nowhere else.
    return QStringLiteral("7");
}

// ---- returns ------------------------------------------------------------------------------

struct Leitura {
    // Needed because an occurrence code has to be translated by the bank, which knows the layout
    // in use. Both pointers are borrowed; the title belongs to the component's list.
    TVorqBancoBrasil* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};
// A date field of a return changes the title only when it holds a date.
void SeData(QDate& destino, const Valor& v)
{
    // An empty or invalid date leaves destino with the value it had.
    if (Data(v).isValid())
        destino = Data(v);
}

const RegistroLido<Leitura>& SegmentoT()
{
    // Holds the columns that are the same for all agreements. The bank number, whose column
    // depends on the agreement, and the five reasons are read by LerRetorno240 after this table is
    // applied. The reasons need the occurrence type set here.
    static const RegistroLido<Leitura> r(
        "segmento T", 240,
        {
            Para(N(16, 2, "código de movimento"),
                 [](Leitura& l, const Valor& v) { l.titulo->OcorrenciaOriginal.Tipo = l.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            Para(X(58, 1, "carteira"), [](Leitura& l, const Valor& v) { l.titulo->setCarteira(Texto(v)); }),
            Para(X(59, 15, "número do documento"), [](Leitura& l, const Valor& v) { l.titulo->NumeroDocumento = Texto(v); }),
            Para(D8(74, "vencimento"),
                 [](Leitura& l, const Valor& v) {
                     // The due date has a setter, so SeData, which writes to a plain field, can't
                     // be used. The rule is the same: an invalid date changes nothing.
                     if (Data(v).isValid())
                         l.titulo->setVencimento(Data(v));
                 }),
            Para(V(82, 15, "valor do título"), [](Leitura& l, const Valor& v) { l.titulo->ValorDocumento = EmReais(v); }),
            Para(X(106, 25, "uso da empresa"), [](Leitura& l, const Valor& v) { l.titulo->SeuNumero = Texto(v); }),
            Para(V(199, 15, "tarifas"), [](Leitura& l, const Valor& v) { l.titulo->ValorDespesaCobranca = EmReais(v); }),
        });
    return r;
}

const RegistroLido<Leitura>& Detalhe400()
{
    // Serves both detail types, 1 and 7, with the columns they share. The company's own number,
    // the bank number and the reason sit elsewhere in each form, so LerRetornoConvenio reads those
    // itself.
    static const RegistroLido<Leitura> r(
        "detalhe de retorno", 400,
        {
            Para(X(107, 2, "carteira"), [](Leitura& l, const Valor& v) { l.titulo->setCarteira(Texto(v)); }),
            Para(N(109, 2, "comando"),
                 [](Leitura& l, const Valor& v) { l.titulo->OcorrenciaOriginal.Tipo = l.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            Para(D6(111, "data do comando"), [](Leitura& l, const Valor& v) { SeData(l.titulo->DataOcorrencia, v); }),
            Para(X(117, 10, "seu número"), [](Leitura& l, const Valor& v) { l.titulo->NumeroDocumento = Texto(v); }),
            Para(D6(147, "vencimento"),
                 [](Leitura& l, const Valor& v) {
                     // As in segment T, a due date that can't be read leaves the title's own in
                     // place.
                     if (Data(v).isValid())
                         l.titulo->setVencimento(Data(v));
                 }),
            Para(V(153, 13, "valor do título"), [](Leitura& l, const Valor& v) { l.titulo->ValorDocumento = EmReais(v); }),
            Para(D6(176, "data do crédito"), [](Leitura& l, const Valor& v) { SeData(l.titulo->DataCredito, v); }),
            Para(V(182, 7, "tarifa"), [](Leitura& l, const Valor& v) { l.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(189, 13, "outras despesas"), [](Leitura& l, const Valor& v) { l.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Leitura& l, const Valor& v) { l.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Leitura& l, const Valor& v) { l.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Leitura& l, const Valor& v) { l.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor recebido"), [](Leitura& l, const Valor& v) { l.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros de mora"), [](Leitura& l, const Valor& v) { l.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(280, 13, "outros recebimentos"), [](Leitura& l, const Valor& v) { l.titulo->ValorOutrosCreditos = EmReais(v); }),
        });
    return r;
}

void AdicionarMotivo(TVorqBancoBrasil& banco, TVorqTitulo& t, const QString& codigo)
{
    // Needs OcorrenciaOriginal.Tipo already set on the title, as the same reason number has a
    // different text under another occurrence.
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    // The two lists grow together, one entry each per call, so the text at an index belongs to the
    // code at the same index. The empty text of an unknown reason keeps them aligned.
    t.MotivoRejeicaoComando.append(codigo);
    // A reason that is no number is kept as read, without a text.
    t.DescricaoMotivoRejeicaoComando.append(ok ? banco.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n) : QString());
}

} // namespace

TVorqBancoBrasil::TVorqBancoBrasil(TVorqBanco* AOwner) : TVorqBancoClass(AOwner)
{
    FDigito = 9;
    FNome = QStringLiteral("Banco do Brasil");
    // Both return readers compare this with the bank number in the header, where "001" is read as
    // 1; a file of another bank is refused.
    FNumero = 1;
    // Zero means "work it out": CalcularTamMaximoNossoNumero then derives the size from agreement
    // and portfolio. A positive value replaces that rule, and is meant to last only while a return
    // is read.
    FTamanhoMaximoNossoNum = 0;
    FTamanhoConta = 12;
    FTamanhoAgencia = 4;
    FTamanhoCarteira = 2;
    FCodigosMoraAceitos = QStringLiteral("123");
}

int TVorqBancoBrasil::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero, const QString&)
{
    // A return reader sets the size of the numbers its file carries while it reads them.
    if (FTamanhoMaximoNossoNum > 0)
        return FTamanhoMaximoNossoNum;
    // The size can't be known without the agreement and the portfolio, so both are demanded here.
    // FormatarNossoNumero calls this method, so a title missing either one stops there too, unless
    // a return is being read.
    const QString convenio = Boleto().Cedente().Convenio.trimmed();
    if (convenio.isEmpty())
        throw EVorqBoleto(QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    if (Carteira.trimmed().isEmpty())
        throw EVorqBoleto(QStringLiteral("Banco do Brasil requer que a carteira seja informada antes do Nosso Número."));
    const QString c = Carteira.trimmed();
    const qsizetype l = convenio.size();
    const qsizetype n = NossoNumero.trimmed().size();
    const bool c16ou18 = c == QLatin1String("16") || c == QLatin1String("18");
    // The length of the number itself chooses the 17-digit form: with a six-digit agreement and
    // portfolio 18, a number of 12 digits gives 17, while "123" goes on to the rules below and
    // gives 5.
    if (n > 10 && ((l == 6 && c16ou18) || (l == 7 && c == QLatin1String("18"))))
        return 17;
    // Short agreements leave more room for the title's number: four digits of agreement plus seven
    // make eleven, as do six plus five.
    if (l <= 4)
        return 7;
    if (l == 5)
        return 5;
    if (l == 6) {
        static const QStringList curtas = {QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("17"), QStringLiteral("18")};
        // A six-digit agreement with portfolio 18 gives 5, with portfolio 11 it gives 11. The
        // comparison is on text, so "018" is not "18".
        return curtas.contains(c) ? 5 : 11;
    }
    // Agreements of seven digits or more.
    return 10;
}

QString TVorqBancoBrasil::FormatarNossoNumero(const TVorqTitulo& ATitulo)
{
    const QString w = Boleto().Cedente().Convenio;
    const qsizetype k = w.size();
    const QString nn = ATitulo.NossoNumero();
    // Also acts as a check: it throws when the agreement or the portfolio is missing.
    const int t = CalcularTamMaximoNossoNumero(ATitulo.Carteira(), nn);
    const QString carteira = ATitulo.Carteira();
    // In this form the number goes alone, without the agreement in front. MontarCodigoBarras adds
    // the agreement itself in this case.
    if ((carteira == QLatin1String("16") || carteira == QLatin1String("18")) && k == 6 && t == 17)
        return ZerosEsquerda(nn, 17, "nosso número");
    // Agreement 1234 and number 56 give "12340000056", eleven digits in all.
    if (k <= 4)
        return ZerosEsquerda(w, 4, "convênio") + ZerosEsquerda(nn, 7, "nosso número");
    // An agreement of five digits is filled to six: 12345 and 67 give "01234500067". Again eleven
    // digits.
    if (k <= 6)
        return ZerosEsquerda(w, 6, "convênio") + ZerosEsquerda(nn, 5, "nosso número");
    // Seven digits of agreement and ten of number: 1234567 and 89 give "12345670000000089",
    // seventeen digits.
    if (k == 7)
        return w + ZerosEsquerda(nn, 10, "nosso número");
    // For longer agreements no form is defined here and the number is returned as it is.
    return nn;
}

QString TVorqBancoBrasil::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    // The digit covers the whole composed number, agreement included, so it changes with the
    // agreement too.
    const QString composto = FormatarNossoNumero(ATitulo);
    // FModulo is a member used again from one call to the next, so it is set up each time: the
    // weights run between 9 and 2, and the result is read only after Calcular.
    FModulo.CalculoPadrao();
    FModulo.MultiplicadorInicial = 9;
    FModulo.MultiplicadorFinal = 2;
    FModulo.Documento = composto;
    FModulo.Calcular();
    const int resto = FModulo.ModuloFinal();
    // A remainder of 10 doesn't fit one digit and is written "X". The bank number's digit is
    // therefore text, and the record fields that carry it are text fields.
    return resto == 10 ? QStringLiteral("X") : QString::number(resto);
}

bool TVorqBancoBrasil::NossoNumeroSemDigito(const TVorqTitulo& ATitulo)
{
    // True for the two 17-digit forms: a seven-digit agreement, or six digits with a full 17-digit
    // number. The slip and segment P ask here before adding the digit, so both show the number the
    // same way.
    const qsizetype k = Boleto().Cedente().Convenio.size();
    return k == 7 || (k == 6 && CalcularTamMaximoNossoNumero(ATitulo.Carteira(), ATitulo.NossoNumero()) == 17);
}

QString TVorqBancoBrasil::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    // The slip shows a hyphen before the digit; GerarRegistroTransacao240 joins the same two parts
    // without it, since the record has no room for punctuation.
    const QString composto = FormatarNossoNumero(ATitulo);
    if (NossoNumeroSemDigito(ATitulo))
        return composto;
    return composto + QLatin1Char('-') + CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoBrasil::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    const TVorqCedente& c = Boleto().Cedente();
    // The account passes through a number to lose its zeros on the left: agency 1234, digit 5,
    // account "00012345" and digit 6 give "1234-5/12345-6".
    return c.Agencia() + QLatin1Char('-') + NoLugar(c.AgenciaDigito, 1, "dígito da agência") + QLatin1Char('/') +
           QString::number(NumeroOu(c.Conta())) + QLatin1Char('-') + NoLugar(c.ContaDigito, 1, "dígito da conta");
}

QString TVorqBancoBrasil::MontarCampoCarteira(const TVorqTitulo& ATitulo)
{
    const QString modalidade = Boleto().Cedente().Modalidade;
    // Portfolio 17 with variation 019 is shown as "17/019"; without a variation there is no slash.
    return modalidade.isEmpty() ? ATitulo.Carteira() : ATitulo.Carteira() + QLatin1Char('/') + modalidade;
}

QString TVorqBancoBrasil::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const QString f = FormatarNossoNumero(ATitulo);
    const qsizetype k = c.Convenio.size();
    const int t = CalcularTamMaximoNossoNumero(ATitulo.Carteira(), ATitulo.NossoNumero());
    const qint64 centavos = CentavosCodigoBarras(ATitulo);
    // The fixed start takes 18 digits: four of "0019", four of due date factor and ten of amount
    // in cents, so 123.45 becomes "0000012345". The check digit is left out until the end because
    // it is worked out from all the others.
    const QString inicio = QStringLiteral("0019") + FatorVencimento(ATitulo.Vencimento()) + VorqUtil::InteiroComZeros(centavos, 10);
    const QString carteira = ATitulo.Carteira();
    QString livre;
    if ((carteira == QLatin1String("18") || carteira == QLatin1String("16")) && k == 6 && t == 17) {
        // Six digits of agreement, 17 of number and the two of "21" make the 25 of the free field.
        // Neither the agency, the account nor the portfolio appears in this form.
        livre = c.Convenio + f + QStringLiteral("21");
    } else {
        // With a seven-digit agreement the free field is six zeros, 17 digits of number and two of
        // portfolio, 25 in all, and the agency and account stay empty. Up to six digits it is 11
        // of number, 4 of agency, 8 of account and 2 of portfolio, again 25.
        const QString p = k == 7 ? QStringLiteral("000000") : QString();
        QString a, conta;
        if (k <= 6) {
            a = ZerosEsquerda(SomenteDigitos(c.Agencia()), 4, "agência");
            conta = ZerosEsquerda(SomenteDigitos(c.Conta()), 8, "conta");
        }
        livre = p + f + a + conta + carteira;
    }
    const QString semDigito = inicio + livre;
    // An agreement of another size, or a portfolio that is no number, has no bar code the banks
    // read: no slip rather than one nobody can pay.
    if (semDigito.size() != 43 || !VorqUtil::EhNumero(semDigito))
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: convênio, carteira ou "
                                         "nosso número fora do formato do %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    // The digit goes in as the fifth character, after "0019", and brings the 43 digits to 44.
    return semDigito.left(4) + DigitoCodigoBarras(semDigito) + semDigito.mid(4);
}

QString TVorqBancoBrasil::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    // This lookup and the three below read LayoutRemessa at the moment of the call. The layout
    // must match the file before a return is read, or a code that has another meaning in the other
    // layout gets the wrong type and text.
    return banco_brasil::TipoOcorrenciaToDescricao(TipoOcorrencia, Boleto().LayoutRemessa);
}

TVorqTipoOcorrencia TVorqBancoBrasil::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return banco_brasil::CodOcorrenciaToTipo(Boleto().LayoutRemessa, CodOcorrencia);
}

QString TVorqBancoBrasil::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return banco_brasil::TipoOCorrenciaToCod(TipoOcorrencia, Boleto().LayoutRemessa);
}

QString TVorqBancoBrasil::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return banco_brasil::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo, Boleto().LayoutRemessa);
}

// ---- CNAB 240 remittance ----------------------------------------------------------------------

QString TVorqBancoBrasil::GerarRegistroHeader240(int NumeroRemessa)
{
    Envio e;
    e.boleto = &Boleto();
    e.agora = QDateTime::currentDateTime();
    e.numeroRemessa = NumeroRemessa;
    const TListadeBoletos& lista = e.boleto->ListadeBoletos();
    // An empty list leaves the portfolio empty in both headers instead of reading a first title
    // that isn't there.
    e.carteiraArquivo = lista.Count() > 0 ? lista[0].Carteira() : QString();
    // Both headers come back as one text with a line break inside, so they make a single item of
    // ARemessa. GerarRegistroTrailler240 depends on that for its totals.
    return HeaderArquivo240().Escrever(e) + QStringLiteral("\r\n") + HeaderLote240().Escrever(e);
}

QString TVorqBancoBrasil::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    // Runs before anything is written, so a title whose penalty is refused yields no part of its
    // three records.
    ChecarMultaPercentual(ATitulo);
    Envio e;
    e.boleto = &Boleto();
    e.titulo = &ATitulo;
    // The place in the list is found by address, so ATitulo must be the component's own title and
    // not a copy of it. Each earlier title has taken three records.
    e.sequencia = 3 * qint64(e.boleto->ListadeBoletos().IndexOf(&ATitulo));
    e.movimento = banco_brasil::CodigoMovimento240(ATitulo.OcorrenciaOriginal.Tipo);
    e.codigoCarteira = CodigoCarteira240(ATitulo);

    static const qint64 semNumero[] = {11, 12, 15, 17, 31, 51};
    const qint64 carteira = NumeroOu(ATitulo.Carteira());
    // Three conditions together leave the number to the bank: a portfolio of the list, a slip the
    // client does not issue, and a number equal to zero. The -1 keeps a text that is not a number
    // from passing for zero. CNAB 400 has another rule, which does not look at the number given.
    if (std::find(std::begin(semNumero), std::end(semNumero), carteira) != std::end(semNumero) &&
        e.cedente().ResponEmissao != tbCliEmite && NumeroOu(ATitulo.NossoNumero(), -1) == 0) {
        // Fills the whole 20-column field and skips FormatarNossoNumero, which would put the
        // agreement in front.
        e.nossoNumero = QString(20, Zero);
    } else {
        e.nossoNumero = FormatarNossoNumero(ATitulo);
        // An eleven-digit number becomes twelve characters with its digit; the 17-digit forms go
        // as they are.
        if (!NossoNumeroSemDigito(ATitulo))
            e.nossoNumero += CalcularDigitoVerificador(ATitulo);
    }

    // Refuses a term longer than two digits before any segment is written.
    const auto protesto = banco_brasil::ProtestoSegmentoP(DiasProtesto(ATitulo));
    e.protestoCodigo = protesto.codigo;
    e.protestoDias = protesto.dias;
    // Three lines in one text, again a single item of ARemessa per title.
    return SegmentoP().Escrever(e) + QStringLiteral("\r\n") + SegmentoQ().Escrever(e) + QStringLiteral("\r\n") +
           SegmentoR().Escrever(e);
}

QString TVorqBancoBrasil::GerarRegistroTrailler240(QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    const qint64 itens = ARemessa.size();  // the header item and one item per title
    // For two titles ARemessa has 3 items, which gives 8: the batch header, six segments and this
    // trailer.
    e.registros = 3 * itens - 1;
    const QString lote = TrailerLote240().Escrever(e);
    // The file adds its own header and trailer to the batch: 10 for the same two titles. It must
    // be set after the batch trailer is written, since both read the same field.
    e.registros = 3 * itens + 1;
    return lote + QStringLiteral("\r\n") + TrailerArquivo240().Escrever(e);
}

// ---- CNAB 400 remittance ----------------------------------------------------------------------

void TVorqBancoBrasil::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    e.agora = QDateTime::currentDateTime();
    e.numeroRemessa = NumeroRemessa;
    // In CNAB 400 each item of ARemessa is one line, so its size plus one is the number of the
    // next line. With an empty list the header is number 1.
    e.sequencia = ARemessa.size() + 1;
    ARemessa.append(Maiusculas(Header400().Escrever(e)));
}

void TVorqBancoBrasil::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    ChecarMultaPercentual(ATitulo);
    Envio e;
    e.boleto = &Boleto();
    e.titulo = &ATitulo;
    e.movimento = CodigoOcorrencia400(ATitulo.OcorrenciaOriginal.Tipo);
    const bool convenio7 = Convenio7(e.cedente());

    bool ok = false;
    const int carteira = ATitulo.Carteira().trimmed().toInt(&ok);
    // A portfolio that is not a number stops the title here, because the choice of who numbers the
    // slip depends on it. Nothing has been added to ARemessa yet.
    if (!ok)
        throw EVorqBoleto(QStringLiteral("Título %1: carteira \"%2\" não é numérica.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), ATitulo.Carteira()));
    // Portfolios 11, 31 and 51 go without a number whoever issues the slip; 12, 15 and 17 do so
    // unless the client issues it. Portfolio 17 with tbCliEmite therefore carries its own number
    // and digit.
    const bool semNumero = carteira == 11 || carteira == 31 || carteira == 51 ||
                           ((carteira == 12 || carteira == 15 || carteira == 17) && e.cedente().ResponEmissao != tbCliEmite);
    if (semNumero) {
        e.nossoNumero = QString(20, Zero);
        // A blank, not a zero, since zero is a possible check digit.
        e.digito = QStringLiteral(" ");
    } else {
        e.nossoNumero = FormatarNossoNumero(ATitulo);
        e.digito = CalcularDigitoVerificador(ATitulo);
    }
    // Done for the type 1 detail alone: its number field has 11 columns, against 17 in type 7.
    if (!convenio7)
        e.nossoNumero = NoLugar(e.nossoNumero, 11, "nosso número");

    const int dias = DiasProtesto(ATitulo);
    const QString instrucao2 = ZerosEsquerda(ATitulo.Instrucao2.trimmed(), 2, "instrução 2");
    if (dias > 0) {
        // Terms of 3 to 5 days have instructions of their own, equal to the days: 4 days gives
        // "04". Any other term uses "06" and states its days in a separate field.
        const QString codigo = dias >= 3 && dias <= 5 ? VorqUtil::InteiroComZeros(dias, 2) : QStringLiteral("06");
        const QString instrucao1 = ATitulo.Instrucao1.trimmed();
        // A title that asks for another first instruction keeps its own two.
        e.instrucoes = instrucao1.isEmpty() || instrucao1 == codigo ? codigo + instrucao2
                                                                    : ZerosEsquerda(instrucao1, 2, "instrução 1") + instrucao2;
        // The days are written only when the instruction can't tell them: 10 days gives "06" and
        // "10", 4 days gives "04" and two blanks. The field follows the term alone, so it is
        // filled even when the title keeps another first instruction.
        e.protestoDias = dias >= 3 && dias <= 5 ? QStringLiteral("  ") : VorqUtil::InteiroComZeros(dias, 2);
    } else {
        // Without a protest term the first instruction is fixed at "07" and Instrucao1 is not
        // consulted; the second is still the title's.
        e.instrucoes = QStringLiteral("07") + instrucao2;
        e.protestoDias = QStringLiteral("  ");
    }

    // With only the header in ARemessa, the detail is number 2 and its penalty record number 3.
    // Both are numbered before either is added, which is why the second uses size plus two.
    e.sequencia = ARemessa.size() + 1;
    const QString detalhe = Maiusculas((convenio7 ? Detalhe400Convenio7() : Detalhe400Convenio6()).Escrever(e));
    e.sequencia = ARemessa.size() + 2;
    const QString multa = Maiusculas(Multa400().Escrever(e));
    // Both lines are added only after both have been written: if the penalty record fails, no
    // detail is left in the file without its pair.
    ARemessa.append(detalhe);
    ARemessa.append(multa);
}

void TVorqBancoBrasil::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    // The trailer is the last line, so its number is also the number of lines in the file.
    e.sequencia = ARemessa.size() + 1;
    ARemessa.append(Maiusculas(Trailer400().Escrever(e)));
}

// ---- returns ------------------------------------------------------------------------------------

void TVorqBancoBrasil::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    // value(0) gives an empty text for an empty list, which the next test refuses, so an empty
    // file ends in the same message as one from another bank.
    const QString& header = ARetorno.value(0);
    if (NumeroOu(header.left(3), -1) != FNumero)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    // All header fields are read and checked into local variables first. A header that fails
    // leaves the assignor, the file data and the list of titles as they were.
    const QDate dataArquivo = Data(LerCampo(header, 1, D8(144, "data de geração")));
    const qint64 numeroArquivo = LerInteiro(header, 1, 158, 6, "número sequencial do arquivo");
    const QString nome = LerTexto(header, 1, 73, 30, "nome da empresa").trimmed();
    // The field is zero-filled to nine digits, and the length of the agreement decides formats all
    // over this class: "001234567" must become "1234567" to count as seven digits.
    const QString convenio = VorqUtil::RemoverZerosEsquerda(LerTexto(header, 1, 33, 9, "convênio")).trimmed();
    const QString agencia = LerTexto(header, 1, 53, 5, "agência").trimmed();
    const QString agenciaDigito = LerTexto(header, 1, 58, 1, "dígito da agência").trimmed();
    const QString conta = LerTexto(header, 1, 59, 12, "conta").trimmed();
    const QString contaDigito = LerTexto(header, 1, 71, 1, "dígito da conta").trimmed();
    const bool fisica = NumeroOu(LerTexto(header, 1, 18, 1, "tipo de inscrição"), -1) == 1;

    TVorqCedente& c = b.Cedente();
    const QString documento =
        InscricaoDoRetorno(LerTexto(header, 1, 19, 14, "inscrição da empresa"), fisica ? pFisica : pJuridica, c.CNPJCPF());
    // When the component takes the assignor from the file there is nothing to compare; otherwise
    // the file must belong to the assignor already set.
    if (!b.LeCedenteRetorno && documento != InscricaoSemMarcas(c.CNPJCPF()))
        throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    b.DataArquivo = dataArquivo;
    b.NumeroArquivo = int(numeroArquivo);
    // The kind first, so that the document is checked as the CPF or CNPJ it is.
    c.setTipoInscricao(fisica ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.Convenio = convenio;
        c.setAgencia(agencia);
        c.AgenciaDigito = agenciaDigito;
        c.setConta(conta);
        c.ContaDigito = contaDigito;
    }

    // The titles held until now are dropped, but only after the header has been accepted. A
    // failure in a later line leaves the list with the titles read so far.
    b.ListadeBoletos().Clear();
    // Raises the maximum size of the bank number to 20 until the method ends, by return or by
    // exception. It needs its name: a temporary would be gone before the first title is read.
    TamanhoNossoNumeroRestaurado tamanho(*this, 20);
    // Where the number starts depends on the agreement, which the block above may just have
    // replaced with the file's. Moving this line up would use the old one.
    const int posicaoNosso = c.Convenio.size() == 6 ? 44 : 45;
    // Carried from one line to the next: segment U has no title of its own and completes that of
    // the last T.
    TVorqTitulo* atual = nullptr;
    // The first and last lines are the header and trailer of the file. The batch header and
    // trailer are inside the range and are skipped by the record type.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        // The record type and segment letter are read at indexes 7 and 13, so a line shorter than
        // 14 characters is passed over before it is indexed.
        if (l.size() < 14 || l.at(7) != QLatin1Char('3'))
            continue;
        const int numeroLinha = i + 1;
        if (l.at(13) == QLatin1Char('T')) {
            // The values are read before the title is created, so a line that can't be read
            // doesn't leave an empty title in the list.
            const auto valores = SegmentoT().Valores(l, numeroLinha);
            Leitura ctx{this, &b.CriarTituloNaLista()};
            SegmentoT().Aplicar(valores, ctx);
            atual = ctx.titulo;
            // Must follow the creation of the size guard above, as the numbers in the file may be
            // longer than the agreement's usual size.
            atual->setNossoNumero(LerTexto(l, numeroLinha, posicaoNosso, 10, "nosso número"));
            for (int k = 0; k < 5; ++k) {
                // Five codes of two characters from column 214 on; the third, k = 2, is at index
                // 217. Blank pairs are skipped, so the list holds just the reasons given.
                const QString motivo = l.mid(213 + 2 * k, 2);
                if (!motivo.trimmed().isEmpty())
                    AdicionarMotivo(*this, *atual, motivo);
            }
            // A return without a document number falls back on the bank number, so the title can
            // still be identified.
            if (atual->NumeroDocumento.trimmed().isEmpty())
                atual->NumeroDocumento = atual->NossoNumero();
        } else if (l.at(13) == QLatin1Char('U') && atual) {
            LerSegmentoU240(l, numeroLinha, *atual);
        }
    }
}

void TVorqBancoBrasil::LerRetorno400(const QStringList& ARetorno)
{
    // The form is chosen by the agreement the component holds before the file is read, even when
    // the assignor is then taken from the file. The limit matches that of the remittance, so a
    // return is read in the form it was sent.
    LerRetornoConvenio(ARetorno, Boleto().Cedente().Convenio.trimmed().size() >= 7);
}

void TVorqBancoBrasil::LerRetornoConvenio(const QStringList& ARetorno, bool Convenio7)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    if (NumeroOu(header.mid(76, 3), -1) != FNumero)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString nome = LerTexto(header, 1, 47, 30, "nome da empresa").trimmed();
    const QString agencia = LerTexto(header, 1, 27, 4, "agência").trimmed();
    const QString agenciaDigito = LerTexto(header, 1, 31, 1, "dígito da agência");
    const QString conta = LerTexto(header, 1, 32, 8, "conta").trimmed();
    const QString contaDigito = LerTexto(header, 1, 40, 1, "dígito da conta");
    const qint64 numeroArquivo = LerInteiro(header, 1, 101, 7, "número do arquivo");
    const QDate dataArquivo = Data(LerCampo(header, 1, D6(95, "data de gravação")));
    // The two forms keep the agreement in different columns of the header, 150 or 41.
    const QString codigoCedente =
        Convenio7 ? LerTexto(header, 1, 150, 7, "convênio") : LerTexto(header, 1, 41, 6, "convênio");

    TVorqCedente& c = b.Cedente();
    if (!b.LeCedenteRetorno &&
        (agencia != SomenteDigitos(c.Agencia()) || NumeroOu(conta, -1) != NumeroOu(SomenteDigitos(c.Conta()), -2)))
        throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    b.NumeroArquivo = int(numeroArquivo);
    b.DataArquivo = dataArquivo;
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.setAgencia(agencia);
        c.AgenciaDigito = agenciaDigito;
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        // The header's agreement serves as both assignor code and agreement.
        c.CodigoCedente = codigoCedente;
        c.Convenio = codigoCedente;
    }

    b.ListadeBoletos().Clear();
    // 20 for the seven-digit form and 11 for the other, whose number already includes the
    // agreement. It is put back when the method ends.
    TamanhoNossoNumeroRestaurado tamanho(*this, Convenio7 ? 20 : 11);
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        // An empty line gets a null character, which matches no record type, instead of being
        // indexed.
        const QChar tipo = l.isEmpty() ? QChar() : l.at(0);
        // Type 7 exists only for seven-digit agreements; type 1 is accepted in both forms.
        if (!(tipo == QLatin1Char('1') || (Convenio7 && tipo == QLatin1Char('7'))))
            continue;
        const int numeroLinha = i + 1;
        // As in the CNAB 240 reader, a line that fails here creates no title.
        const auto valores = Detalhe400().Valores(l, numeroLinha);
        Leitura ctx{this, &b.CriarTituloNaLista()};
        Detalhe400().Aplicar(valores, ctx);
        TVorqTitulo& t = *ctx.titulo;
        t.SeuNumero = Convenio7 ? l.mid(38, 25) : l.mid(37, 25);
        // In type 7 the 17-digit number starts at column 64 with the agreement, so the title's own
        // ten digits start at 71. In type 1 all eleven digits are taken, agreement included.
        t.setNossoNumero(Convenio7 ? l.mid(70, 10) : l.mid(62, 11));

        const QString comando = l.mid(108, 2);
        // A command that is not a number becomes 0 and enters neither branch below.
        const int codigo = comando.toInt();
        // Settlements are tested first: 5 to 8 also lie within the range of the next branch, which
        // in practice is left with 2, 3, 4, 9 and 10.
        if ((codigo >= 5 && codigo <= 8) || codigo == 15 || codigo == 46) {
            // The seven-digit form keeps the two characters as read, "05", while the other stores
            // the number without its zero, "5".
            t.CodigoLiquidacao = Convenio7 ? comando : QString::number(codigo);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        } else if (codigo >= 2 && codigo <= 10) {
            const QString motivo = Convenio7 ? l.mid(86, 2) : l.mid(80, 2);
            bool numerico = false;
            const int n = motivo.toInt(&numerico);
            // Only the six-digit form insists on a number and names the line when it finds none.
            // The title is already in the list by then, so it stays there when this throws.
            if (!Convenio7 && !numerico)
                throw EVorqBoleto(QStringLiteral("Linha %1, campo motivo (posições 81 a 82): \"%2\" não é numérico.")
                                      .arg(numeroLinha)
                                      .arg(motivo));
            t.MotivoRejeicaoComando.append(motivo);
            // In the seven-digit form a reason that is not a number is looked up as 0, while the
            // list above keeps it as read.
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, numerico ? n : 0));
        }
    }
}

} // namespace vorq
