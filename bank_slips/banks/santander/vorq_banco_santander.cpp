/*
 * Writes Santander's CNAB 400 and 240 remittances, reads the bank's return files and builds the
 * slip's barcode and printed numbers. On the way out, each generator fills a Remessa with values
 * worked out from the title and hands it to static record tables that place them by position. On
 * the way in, tables of readers check the lines first, and only then are the beneficiary and the
 * title list replaced. The 400 layout needs its calls in order: the header zeroes vTotalTitulos,
 * each title adds to it, the trailer writes it. The 240 layout keeps no such total and numbers
 * records from a title's place in the list.
 */
#include "bank_slips/banks/santander/vorq_banco_santander.h"

#include "bank_slips/banks/santander/santander_tabelas.h"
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

// Joins the records of one CNAB 240 item. GerarRegistroTrailler240 splits on the same text to
// count records, so the two uses must stay in step.
const QString CRLF = QStringLiteral("\r\n");

// A date the layouts write only from 2000 on; earlier ones and unset ones are zeros.
QDate Desde2000(const QDate& d) { return d.isValid() && d >= QDate(2000, 1, 1) ? d : QDate(); }

// A text field padded on the left with blanks or zeros (the engine's X pads on the right).
Formato XEsquerda(int posicao, int tamanho, const char* nome, QChar enchimento = QLatin1Char(' '))
{
    Formato f = X(posicao, tamanho, nome);
    f.lado = Lado::Esquerda;
    f.preenchimento = enchimento;
    return f;
}

// The title as error messages name it, without the blanks around its number.
QString NumeroDoTitulo(const TVorqTitulo& t) { return t.NumeroDocumento.trimmed(); }

// Whole days from the due date to the protest date, refused above the two digits of the field.
qint64 DiasProtesto(const TVorqTitulo& t)
{
    // Both callers come here only after ComProtesto is true, so the result is 1 or more: due on
    // the 10th with protest on the 15th gives 5.
    const qint64 dias = t.Vencimento().daysTo(t.DataProtesto());
    if (dias > 99)
        throw EVorqBoleto(QStringLiteral("Título %1: o Santander aceita no máximo 99 dias para protesto (informado: %2).")
                              .arg(NumeroDoTitulo(t))
                              .arg(dias));
    return dias;
}

// Protest needs both dates and a protest date strictly after the due date. A protest date on the
// due date itself counts as no protest, and the day count then stays 0.
bool ComProtesto(const TVorqTitulo& t)
{
    return t.DataProtesto().isValid() && t.Vencimento().isValid() && t.DataProtesto() > t.Vencimento();
}

// ---- CNAB 400 remittance -------------------------------------------------------------------

struct Remessa {
    // Both pointers are borrowed and must outlive the write. Ced follows boleto without a check,
    // so each generator sets it before writing anything. In headers and trailers titulo stays
    // null, so a field added to those records must not read the title.
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    // Its meaning depends on the record. In the 400 layout it is the record's number in the file;
    // in the 240 layout it is the remittance number in the two headers, the number of the title's
    // P segment in the details, and a count of records in the two trailers.
    qint64 sequencia = 0;
    // Used by the 400 trailer alone; the 240 trailers take their counts from sequencia.
    qint64 quantidade = 0;
    QDate hoje;
    // The two instructions also change meaning with the layout: two-digit instructions in the 400
    // detail, but the protest code and the write-off code, one character each, in the 240 P
    // segment.
    QString carteira, agenciaCobradora, especie, instrucao1, instrucao2, ocorrencia, digito, mensagem;
    // Stays 0 for a title without protest, which both layouts write as it is.
    qint64 diasProtesto = 0;
    Moeda total;
    // CNAB 240
    QString agencia, conta, tipoTitulo, tipoCarteira, formaDocumento, codigoJuros, codigoDesconto, diasBaixa;
    // Unset unless the title calls for them: the interest date goes with interest above zero and
    // the discount date with a discount above zero.
    QDate dataJuros, dataDesconto, dataMulta;
    QString inscricao, mensagens12, mensagens37, pessoaSacado, pessoaAvalista;
    // Already in whole cents, so the R segment writes it as a plain number and not as an amount: a
    // fine of 12,34 is held as 1234.
    qint64 multa = 0;
};

using CampoR = Campo<Remessa>;
CampoR Zeros(int p, int t) { return Const(Z(p, t, "zeros"), QString()); }
const TVorqCedente& Ced(const Remessa& r) { return r.boleto->Cedente(); }
// The last character of the account as held, without the separate account digit; an empty account
// gives an empty text. LerRetorno400 reads the same position 384 to put the account together
// again.
QString UltimoDaConta(const Remessa& r) { return Ced(r).Conta().right(1); }

// Positions count from 1 and each field begins where the one before ends: 1 + 11 = 12, 12 + 15 =
// 27, and so on to 395 + 6 = 401. Changing a width means moving every field after it. The sequence
// number is fixed because the header is the first record of the file.
const Registro<Remessa>& Header400()
{
    // Built on the first call and shared from then on. The field functions therefore capture
    // nothing of a given file and take their data from the Remessa passed to Escrever; the other
    // record tables follow the same rule.
    static const Registro<Remessa> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), QStringLiteral("01REMESSA01")),
            Const(X(12, 15, "serviço"), QStringLiteral("COBRANCA")),
            Por(Z(27, 20, "código de transmissão"), [](const Remessa& r) -> Valor { return Ced(r).CodigoTransmissao; }),
            Por(X(47, 30, "nome do beneficiário"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Const(X(77, 3, "número do banco"), QStringLiteral("033")),
            Const(X(80, 15, "nome do banco"), QStringLiteral("SANTANDER")),
            Por(D6(95, "data de gravação"), [](const Remessa& r) -> Valor { return r.hoje; }),
            Zeros(101, 16),
            Vazio(117, 275),
            Const(X(392, 3, "versão"), QStringLiteral("000")),
            Const(X(395, 6, "número sequencial"), QStringLiteral("000001")),
        },
        true);
    return r;
}

// Plain values come straight from the title, while the portfolio, occurrence, check digit, kind,
// instructions and protest days must have been worked out by GerarRegistroTransacao400 before the
// write. The nosso número has seven places here against twelve in the 240 P segment. The
// guarantor's name is left empty when the beneficiary is a company.
const Registro<Remessa>& Transacao400()
{
    static const Registro<Remessa> r(
        "transação tipo 1", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("1")),
            Por(X(2, 2, "tipo de inscrição do beneficiário"),
                [](const Remessa& r) -> Valor { return QString::fromLatin1(Ced(r).TipoInscricao() == pJuridica ? "02" : "01"); }),
            Por(Z(4, 14, "inscrição do beneficiário"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(Ced(r)); }),
            Por(ZerosDireita(18, 20, "código de transmissão"),
                [](const Remessa& r) -> Valor { return Ced(r).CodigoTransmissao.trimmed(); }),
            Por(X(38, 25, "controle do participante"), [](const Remessa& r) -> Valor { return r.titulo->SeuNumero; }),
            Por(Z(63, 7, "nosso número"), [](const Remessa& r) -> Valor { return r.titulo->NossoNumero(); }),
            Por(X(70, 1, "dígito do nosso número"), [](const Remessa& r) -> Valor { return r.digito; }),
            Por(D6(71, "data do segundo desconto"), [](const Remessa& r) -> Valor { return Desde2000(r.titulo->DataAbatimento); }),
            Vazio(77, 1),
            Por(X(78, 1, "código da multa"),
                [](const Remessa& r) -> Valor { return QString::fromLatin1(r.titulo->PercentualMulta > 0 ? "4" : "0"); }),
            Por(V(79, 4, "percentual da multa"), [](const Remessa& r) -> Valor { return Reais(r.titulo->PercentualMulta); }),
            Const(X(83, 2, "unidade de valor"), QStringLiteral("00")),
            Zeros(85, 13),
            Vazio(98, 4),
            Por(D6(102, "data da multa"),
                [](const Remessa& r) -> Valor {
                   // With a fine the field holds the day the fine starts; without one it falls
                   // back to the start of late interest. Either goes through Desde2000, so an
                   // unset date comes out as zeros.
                   const TVorqTitulo& t = *r.titulo;
                   return Desde2000(t.PercentualMulta > 0 ? t.DataInicioMulta() : t.DataMoraJuros);
                }),
            Por(X(108, 1, "carteira"), [](const Remessa& r) -> Valor { return r.carteira; }),
            Por(X(109, 2, "ocorrência"), [](const Remessa& r) -> Valor { return r.ocorrencia; }),
            Por(X(111, 10, "seu número"), [](const Remessa& r) -> Valor { return r.titulo->NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Remessa& r) -> Valor { return r.titulo->Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDocumento); }),
            Const(X(140, 3, "banco cobrador"), QStringLiteral("033")),
            Por(Z(143, 5, "agência cobradora"), [](const Remessa& r) -> Valor { return r.agenciaCobradora; }),
            Por(XEsquerda(148, 2, "espécie"), [](const Remessa& r) -> Valor { return r.especie; }),
            Const(X(150, 1, "aceite"), QStringLiteral("N")),
            Por(D6(151, "data de emissão"), [](const Remessa& r) -> Valor { return r.titulo->DataDocumento; }),
            Por(Z(157, 2, "primeira instrução"), [](const Remessa& r) -> Valor { return r.instrucao1; }),
            Por(Z(159, 2, "segunda instrução"), [](const Remessa& r) -> Valor { return r.instrucao2; }),
            Por(V(161, 13, "mora por dia"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorMoraJuros); }),
            Por(D6(174, "data limite do desconto"), [](const Remessa& r) -> Valor { return Desde2000(r.titulo->DataDesconto); }),
            Por(V(180, 13, "valor do desconto"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDesconto); }),
            Por(V(193, 13, "valor do IOF"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorIOF); }),
            Por(V(206, 13, "valor do abatimento"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorAbatimento); }),
            Por(X(219, 2, "tipo de inscrição do pagador"),
                [](const Remessa& r) -> Valor {
                   // A payer who is neither an individual nor a company is written as 99. The 240
                   // layout has one position for this and uses 9 instead, through TipoPessoa.
                   const TVorqPessoa p = r.titulo->Sacado.Pessoa;
                   return QString::fromLatin1(p == pFisica ? "01" : p == pJuridica ? "02" : "99");
                }),
            Por(Z(221, 14, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(*r.titulo); }),
            Por(X(235, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.NomeSacado; }),
            Por(X(275, 40, "endereço do pagador"),
                [](const Remessa& r) -> Valor { return r.titulo->Sacado.Logradouro + QLatin1Char(' ') + r.titulo->Sacado.Numero; }),
            Por(X(315, 12, "bairro do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Bairro; }),
            Por(X(327, 8, "CEP do pagador"), [](const Remessa& r) -> Valor { return Digitos(r.titulo->Sacado.CEP); }),
            Por(X(335, 15, "cidade do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Cidade; }),
            Por(X(350, 2, "UF do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.UF; }),
            Por(X(352, 30, "sacador/avalista"),
                [](const Remessa& r) -> Valor { return Ced(r).TipoInscricao() == pJuridica ? QString() : r.titulo->Sacado.Avalista(); }),
            Const(X(382, 2, "identificador do complemento"), QStringLiteral(" I")),
            Por(X(384, 1, "complemento da conta"), [](const Remessa& r) -> Valor { return UltimoDaConta(r); }),
            Por(XEsquerda(385, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return Ced(r).ContaDigito; }),
            Vazio(386, 6),
            Por(N(392, 2, "dias para protesto"), [](const Remessa& r) -> Valor { return r.diasProtesto; }),
            Vazio(394, 1),
            Sequencial400(),
        },
        true);
    return r;
}

// One of these follows the detail for each message of the title, each with up to 50 characters of
// text. It is written from the same Remessa as the detail, with only mensagem and sequencia
// changed between records.
const Registro<Remessa>& Mensagem400()
{
    static const Registro<Remessa> r(
        "mensagem tipo 2", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("2")),
            Vazio(2, 16),
            Por(Z(18, 20, "código de transmissão"), [](const Remessa& r) -> Valor { return Ced(r).CodigoTransmissao; }),
            Vazio(38, 10),
            Const(X(48, 2, "número da mensagem"), QStringLiteral("01")),
            Por(X(50, 50, "mensagem"), [](const Remessa& r) -> Valor { return r.mensagem; }),
            Vazio(100, 283),
            Const(X(383, 1, "identificador do complemento"), QStringLiteral("I")),
            Por(X(384, 1, "complemento da conta"), [](const Remessa& r) -> Valor { return UltimoDaConta(r); }),
            Por(XEsquerda(385, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return Ced(r).ContaDigito; }),
            Vazio(386, 9),
            Sequencial400(),
        },
        true);
    return r;
}

// Needs quantidade and total from GerarRegistroTrailler400. The zeros run from 21 for 374 places,
// up to the sequence number at 395.
const Registro<Remessa>& Trailer400()
{
    static const Registro<Remessa> r(
        "trailer de remessa", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("9")),
            Por(N(2, 6, "quantidade de registros"), [](const Remessa& r) -> Valor { return r.quantidade; }),
            Por(V(8, 13, "valor total"), [](const Remessa& r) -> Valor { return r.total; }),
            Zeros(21, 374),
            Sequencial400(),
        },
        true);
    return r;
}

// ---- CNAB 240 remittance -------------------------------------------------------------------

CampoR Controle240(const char* lote, const char* tipo)
{
    // Bank, batch and record type side by side: 3 + 4 + 1 = 8 positions, so batch 0001 with type 3
    // gives 03300013. Arguments of another length would not fit the field.
    return Const(X(1, 8, "controle"), QStringLiteral("033") + QLatin1String(lote) + QLatin1String(tipo));
}
// All segments of a title are written from one Remessa, whose sequencia is the number of its P
// segment; the offset gives the others theirs. A title starting at 5 has P at 5, Q at 6, R at 7
// and S at 8.
CampoR Segmento(int deslocamento)
{
    // The offset is captured by value because the field lives on in a static table long after this
    // call has returned.
    return Por(N(9, 5, "número do registro"), [deslocamento](const Remessa& r) -> Valor { return r.sequencia + deslocamento; });
}
// The code is the same in each segment of a title, since it comes from the shared Remessa.
CampoR Movimento() { return Por(X(16, 2, "código de movimento"), [](const Remessa& r) -> Valor { return r.ocorrencia; }); }

// Here sequencia must hold the remittance number, written in six places; the batch header writes
// the same number in eight. The fields fill the line exactly, the last one being 167 + 74 = 241.
const Registro<Remessa>& HeaderArquivo240()
{
    static const Registro<Remessa> r(
        "header de arquivo", 240,
        {
            Const(X(1, 8, "controle"), QStringLiteral("03300000")),
            Vazio(9, 8),
            Por(X(17, 1, "tipo de inscrição"), [](const Remessa& r) -> Valor { return r.inscricao; }),
            Por(Z(18, 15, "inscrição da empresa"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(Ced(r)); }),
            Por(XEsquerda(33, 15, "código de transmissão"), [](const Remessa& r) -> Valor { return Ced(r).CodigoTransmissao; }),
            Vazio(48, 25),
            Por(X(73, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Const(X(103, 30, "nome do banco"), QStringLiteral("BANCO SANTANDER")),
            Vazio(133, 10),
            Const(X(143, 1, "código remessa"), QStringLiteral("1")),
            Por(D8(144, "data de geração"), [](const Remessa& r) -> Valor { return r.hoje; }),
            Vazio(152, 6),
            Por(N(158, 6, "número do arquivo"), [](const Remessa& r) -> Valor { return r.sequencia; }),
            Const(X(164, 3, "versão do layout"), QStringLiteral("040")),
            Vazio(167, 74),
        },
        true);
    return r;
}

// The control text is bank 033, batch 0001 and type 1. There is a single batch, and the detail
// segments and the batch trailer carry the same 0001; a second batch would mean changing it in all
// of them.
const Registro<Remessa>& HeaderLote240()
{
    static const Registro<Remessa> r(
        "header de lote", 240,
        {
            Const(X(1, 8, "controle"), QStringLiteral("03300011")),
            Const(X(9, 1, "operação"), QStringLiteral("R")),
            Const(X(10, 2, "serviço"), QStringLiteral("01")),
            Vazio(12, 2),
            Const(X(14, 3, "versão do lote"), QStringLiteral("030")),
            Vazio(17, 1),
            Por(X(18, 1, "tipo de inscrição"), [](const Remessa& r) -> Valor { return r.inscricao; }),
            Por(Z(19, 15, "inscrição da empresa"), [](const Remessa& r) -> Valor { return InscricaoDoCedente(Ced(r)); }),
            Vazio(34, 20),
            Por(XEsquerda(54, 15, "código de transmissão"), [](const Remessa& r) -> Valor { return Ced(r).CodigoTransmissao; }),
            Vazio(69, 5),
            Por(X(74, 30, "nome do beneficiário"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Vazio(104, 80),
            Por(N(184, 8, "número da remessa"), [](const Remessa& r) -> Valor { return r.sequencia; }),
            Por(D8(192, "data da gravação"), [](const Remessa& r) -> Valor { return r.hoje; }),
            Vazio(200, 41),
        },
        true);
    return r;
}

// The segment written for every title, whatever its occurrence. It is filled mostly from codes
// that GerarRegistroTransacao240 has already checked, so an unknown kind or protest code stops
// there and does not reach this table. The account and its digit appear twice, as account and as
// collection account. Instrucao1 is the protest code at 221 and instrucao2 the write-off code at
// 224.
const Registro<Remessa>& SegmentoP()
{
    static const Registro<Remessa> r(
        "segmento P", 240,
        {
            Controle240("0001", "3"),
            Segmento(0),
            Const(X(14, 1, "segmento"), QStringLiteral("P")),
            Vazio(15, 1),
            Movimento(),
            // Each as the account holds it: a branch or account digit too long for its place is
            // refused by the record, never cut to its first character.
            Por(Z(18, 4, "agência"), [](const Remessa& r) -> Valor { return r.agencia; }),
            Por(Z(22, 1, "dígito da agência"), [](const Remessa& r) -> Valor { return Ced(r).AgenciaDigito.trimmed(); }),
            Por(Z(23, 9, "conta"), [](const Remessa& r) -> Valor { return r.conta; }),
            Por(Z(32, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).ContaDigito); }),
            Por(Z(33, 9, "conta cobrança"), [](const Remessa& r) -> Valor { return r.conta; }),
            Por(Z(42, 1, "dígito da conta cobrança"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).ContaDigito); }),
            Vazio(43, 2),
            Por(Z(45, 12, "nosso número"), [](const Remessa& r) -> Valor { return r.titulo->NossoNumero(); }),
            Por(X(57, 1, "dígito do nosso número"), [](const Remessa& r) -> Valor { return r.digito; }),
            Por(X(58, 1, "tipo de cobrança"), [](const Remessa& r) -> Valor { return r.tipoTitulo; }),
            Por(X(59, 1, "forma de cadastramento"), [](const Remessa& r) -> Valor { return r.tipoCarteira; }),
            Por(X(60, 1, "tipo de documento"), [](const Remessa& r) -> Valor { return r.formaDocumento; }),
            Vazio(61, 2),
            Por(X(63, 15, "seu número"), [](const Remessa& r) -> Valor { return r.titulo->SeuNumero; }),
            Por(D8(78, "vencimento"), [](const Remessa& r) -> Valor { return r.titulo->Vencimento(); }),
            Por(V(86, 15, "valor do título"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDocumento); }),
            Const(X(101, 4, "agência cobradora"), QStringLiteral("0000")),
            Const(X(105, 1, "dígito da agência cobradora"), QStringLiteral("0")),
            Vazio(106, 1),
            Por(X(107, 2, "espécie"), [](const Remessa& r) -> Valor { return r.especie; }),
            Por(X(109, 1, "aceite"), [](const Remessa& r) -> Valor { return QString::fromLatin1(r.titulo->Aceite == atSim ? "A" : "N"); }),
            Por(D8(110, "data de emissão"), [](const Remessa& r) -> Valor { return r.titulo->DataDocumento; }),
            Por(X(118, 1, "código de juros"), [](const Remessa& r) -> Valor { return r.codigoJuros; }),
            Por(D8(119, "data de juros"), [](const Remessa& r) -> Valor { return r.dataJuros; }),
            Por(V(127, 15, "juros"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorMoraJuros); }),
            Por(X(142, 1, "código do desconto"), [](const Remessa& r) -> Valor { return r.codigoDesconto; }),
            Por(D8(143, "data do desconto"), [](const Remessa& r) -> Valor { return r.dataDesconto; }),
            Por(V(151, 15, "desconto"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDesconto); }),
            Por(V(166, 15, "IOF"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorIOF); }),
            Por(V(181, 15, "abatimento"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorAbatimento); }),
            Por(X(196, 25, "identificação do título na empresa"), [](const Remessa& r) -> Valor { return r.titulo->NossoNumero(); }),
            Por(X(221, 1, "código de protesto"), [](const Remessa& r) -> Valor { return r.instrucao1; }),
            Por(N(222, 2, "dias para protesto"), [](const Remessa& r) -> Valor { return r.diasProtesto; }),
            Por(X(224, 1, "código de baixa"), [](const Remessa& r) -> Valor { return r.instrucao2; }),
            Const(X(225, 1, "zero"), QStringLiteral("0")),
            Por(X(226, 2, "dias para baixa"), [](const Remessa& r) -> Valor { return r.diasBaixa; }),
            Const(X(228, 2, "moeda"), QStringLiteral("00")),
            Vazio(230, 11),
        },
        true);
    return r;
}

// Payer and guarantor, written only for a registration. The postal code is stripped to its digits
// and split in two fields: 01000-123 gives 01000 and 123. A shorter code leaves the suffix short
// or empty.
const Registro<Remessa>& SegmentoQ()
{
    static const Registro<Remessa> r(
        "segmento Q", 240,
        {
            Controle240("0001", "3"),
            Segmento(1),
            Const(X(14, 1, "segmento"), QStringLiteral("Q")),
            Vazio(15, 1),
            Movimento(),
            Por(X(18, 1, "tipo de inscrição do pagador"), [](const Remessa& r) -> Valor { return r.pessoaSacado; }),
            Por(Z(19, 15, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(*r.titulo); }),
            Por(X(34, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.NomeSacado.trimmed(); }),
            Por(X(74, 40, "endereço do pagador"),
                [](const Remessa& r) -> Valor {
                   // The address complement goes in as well, which the 400 detail does not write.
                   const TVorqSacado& s = r.titulo->Sacado;
                   return s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento;
                }),
            Por(X(114, 15, "bairro do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Bairro.trimmed(); }),
            Por(Z(129, 5, "CEP"), [](const Remessa& r) -> Valor { return Digitos(r.titulo->Sacado.CEP).left(5); }),
            Por(Z(134, 3, "sufixo do CEP"), [](const Remessa& r) -> Valor { return Digitos(r.titulo->Sacado.CEP).mid(5, 3); }),
            Por(X(137, 15, "cidade do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Cidade.trimmed(); }),
            Por(X(152, 2, "UF do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.UF; }),
            Por(X(154, 1, "tipo de inscrição do avalista"), [](const Remessa& r) -> Valor { return r.pessoaAvalista; }),
            Por(Z(155, 15, "inscrição do avalista"),
                [](const Remessa& r) -> Valor { return InscricaoDoAvalista(*r.titulo); }),
            Por(X(170, 40, "nome do avalista"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.SacadoAvalista.NomeAvalista; }),
            Zeros(210, 12),
            Vazio(222, 19),
        },
        true);
    return r;
}

// Carries the fine and the first two message lines, 2 x 40 = 80 characters. The second discount is
// fixed at none, with its date and amount as zeros, so a title's single discount is told by the P
// segment alone.
const Registro<Remessa>& SegmentoR()
{
    static const Registro<Remessa> r(
        "segmento R", 240,
        {
            Controle240("0001", "3"),
            Segmento(2),
            Const(X(14, 1, "segmento"), QStringLiteral("R")),
            Vazio(15, 1),
            Movimento(),
            Const(X(18, 1, "código do desconto 2"), QStringLiteral("0")),
            Zeros(19, 8),
            Zeros(27, 15),
            Vazio(42, 24),
            Const(X(66, 1, "código da multa"), QStringLiteral("1")),
            Por(D8(67, "data da multa"), [](const Remessa& r) -> Valor { return r.dataMulta; }),
            Por(N(75, 15, "multa"), [](const Remessa& r) -> Valor { return r.multa; }),
            Vazio(90, 10),
            Por(X(100, 80, "mensagens 1 e 2"), [](const Remessa& r) -> Valor { return r.mensagens12; }),
            Vazio(180, 61),
        },
        true);
    return r;
}

// Five message lines of 40 characters make the 200 positions, the title's messages 3 to 7. They
// rely on LinhasMensagem having padded each line, as nothing here separates one from the next.
const Registro<Remessa>& SegmentoS()
{
    static const Registro<Remessa> r(
        "segmento S", 240,
        {
            Controle240("0001", "3"),
            Segmento(3),
            Const(X(14, 1, "segmento"), QStringLiteral("S")),
            Vazio(15, 1),
            Movimento(),
            Const(X(18, 1, "tipo de impressão"), QStringLiteral("2")),
            Por(X(19, 200, "mensagens 3 a 7"), [](const Remessa& r) -> Valor { return r.mensagens37; }),
            Vazio(219, 22),
        },
        true);
    return r;
}

// Here sequencia is the number of records in the batch, its own header and this trailer included.
const Registro<Remessa>& TrailerLote240()
{
    static const Registro<Remessa> r(
        "trailer de lote", 240,
        {
            Const(X(1, 8, "controle"), QStringLiteral("03300015")),
            Vazio(9, 9),
            Por(N(18, 6, "quantidade de registros do lote"), [](const Remessa& r) -> Valor { return r.sequencia; }),
            Vazio(24, 217),
        },
        true);
    return r;
}

// Here sequencia is the number of records in the whole file, which is two more than the batch
// count.
const Registro<Remessa>& TrailerArquivo240()
{
    static const Registro<Remessa> r =
        TrailerArquivoPadrao240<Remessa>(Const(N(1, 3, "banco"), QStringLiteral("033")), [](const Remessa& r) -> Valor { return r.sequencia; }, false);
    return r;
}

// Lines of 40 characters of a message, from the first line asked for.
QString LinhasMensagem(const QStringList& m, int primeira, int ultima)
{
    // Indexes count from 0 and the last one is included. Each line is cut or padded to exactly 40
    // characters, so an empty message still takes its place and the next one starts at the right
    // column. Lines past the end of the list add nothing: asking for 0 to 1 with one message gives
    // 40 characters, not 80.
    QString r;
    for (int i = primeira; i <= ultima && i < m.size(); ++i)
        r += m.at(i).left(40).leftJustified(40, QLatin1Char(' '));
    return r;
}

// Accepts the abbreviation or the bank's own code and gives the code: both DM and 02 become 02.
// Anything else, an empty kind included, is refused, which stops the title before any of its
// records is returned.
QString Especie240(const QString& especieDoc)
{
    const QString e = especieDoc.trimmed();
    static const std::pair<const char*, const char*> tabela[] = {
        {"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"}, {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"},
    };
    for (const auto& [especie, codigo] : tabela) {
        if (e == QLatin1String(especie))
            return QLatin1String(codigo);
        // A code already in the bank's form is let through only if the table knows it.
        if (e == QLatin1String(codigo))
            return e;
    }
    throw EVorqBoleto(QStringLiteral("Espécie de documento informada incorretamente!"));
}

// The codes differ from those of the 240 layout: DS is 06 here and 04 there. An abbreviation suits
// both layouts, but a bare code does not, as 02 means NP here and DM there.
QString Especie400(const QString& especieDoc)
{
    const QString e = especieDoc.trimmed();
    static const std::pair<const char*, const char*> tabela[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "06"}, {"LC", "07"},
    };
    for (const auto& [especie, codigo] : tabela)
        if (e == QLatin1String(especie))
            return QLatin1String(codigo);
    // Unlike Especie240, a kind not in the table is passed on trimmed instead of refused. This is
    // how a title that already holds a code such as 01 gets through.
    return e;
}

// The one-position form used by the Q segment for payer and guarantor: 1 for an individual, 2 for
// a company, 9 for the rest.
QString TipoPessoa(TVorqPessoa p) { return QString::fromLatin1(p == pFisica ? "1" : p == pJuridica ? "2" : "9"); }

// Detail records written so far in the batch: four for a registration, the P segment alone for
// an instruction on a title already registered.
int RegistrosDoTitulo(const TVorqTitulo& t)
{
    // Must agree with GerarRegistroTransacao240, which adds Q, R and S on the same test for 01. If
    // a segment is added or dropped there and not here, the numbers of all titles that follow come
    // out wrong.
    return TVorqBancoSantander::CodigoOcorrenciaRemessa(t.OcorrenciaOriginal.Tipo, c240) == QLatin1String("01") ? 4 : 1;
}

// ---- returns -------------------------------------------------------------------------------

struct Retorno {
    // What the field readers work on: the bank to translate the occurrence code, and the title
    // just created in the list. Neither pointer is owned.
    TVorqBancoSantander* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};

// Used in two steps: Valores reads and checks a line without touching a title, and Aplicar then
// hands the values to these functions. Row order matters twice: the fine is added to the interest
// set by an earlier row, and LerRetorno400 picks the reason count by its place among the rows.
const RegistroLido<Retorno>& Detalhe400()
{
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            Para(X(38, 25, "controle do participante"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            // Seven digits and the check digit in 70: the title is the number without its digit.
            Para(N(63, 7, "nosso número"), [](Retorno& r, const Valor& v) {
                // Going through a number drops the zeros on the left, so 0001234 becomes 1234. The
                // 240 reader keeps the text as the file has it, zeros included.
                r.titulo->setNossoNumero(QString::number(Inteiro(v)));
            }),
            Para(X(108, 1, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(N(109, 2, "ocorrência"),
                 [](Retorno& r, const Valor& v) {
                     // The rows searched first are those of the component's LayoutRemessa, as the
                     // lookup does not know which kind of file is being read.
                     r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v)));
                 }),
            Para(D6(111, "data da ocorrência"), [](Retorno& r, const Valor& v) { r.titulo->DataOcorrencia = Data(v); }),
            Para(X(117, 10, "seu número"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Lido(X(135, 2, "quantidade de motivos")),
            Para(D6(147, "vencimento"), [](Retorno& r, const Valor& v) { r.titulo->setVencimento(Data(v)); }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(X(174, 2, "espécie"),
                 [](Retorno& r, const Valor& v) {
                     // The code in the file is the index, so 05 gives RC. The null entries at 0
                     // and 4 are codes without a name here; for those, and for codes outside 1 to
                     // 7, EspecieDoc is left as it was.
                     static const char* const especies[] = {nullptr, "DM", "NP", "NS", nullptr, "RC", "DS", "LS"};
                     const int e = CodigoOu(Texto(v), 0);
                     if (e >= 1 && e <= 7 && especies[e])
                         r.titulo->EspecieDoc = QLatin1String(especies[e]);
                 }),
            Para(V(176, 13, "tarifa de cobrança"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(189, 13, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(202, 13, "juros de atraso"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor recebido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            // Added to the late interest read above.
            Para(V(267, 13, "multa"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros += EmReais(v); }),
            Para(V(280, 13, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Para(X(294, 1, "aceite"),
                 [](Retorno& r, const Valor& v) { r.titulo->Aceite = Texto(v) == QLatin1String("N") ? atNao : atSim; }),
            Para(D6(296, "data do crédito"),
                 [](Retorno& r, const Valor& v) {
                     // A detail without a valid credit date leaves the title's own value alone
                     // instead of clearing it.
                     if (Data(v).isValid())
                         r.titulo->DataCredito = Data(v);
                 }),
            Para(X(302, 36, "nome do pagador"), [](Retorno& r, const Valor& v) { r.titulo->Sacado.NomeSacado = Texto(v); }),
        });
    return r;
}
// The place of the reason count among the rows of Detalhe400, counting from 0: six rows stand
// before it. Rows that are only read count too, so adding or removing one above it means changing
// this number.
constexpr size_t IndiceQuantidadeMotivos = 6;

// The first and last rows have no setter because LerRetorno240 takes them by place: the movement
// code from the front of the values and the reasons from the back. A new row must go between them.
// The title's occurrence is set later, through Ocorrencia240.
const RegistroLido<Retorno>& SegmentoT()
{
    static const RegistroLido<Retorno> r(
        "segmento T", 240,
        {
            Lido(N(16, 2, "código de movimento")),
            // Twelve digits and the check digit in 53: the title is the number without its digit.
            Para(X(41, 12, "nosso número"), [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Texto(v).trimmed()); }),
            Para(X(54, 1, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(X(55, 15, "seu número"),
                 [](Retorno& r, const Valor& v) {
                     // One field serves both numbers here, whereas the 400 detail has a separate
                     // field for each.
                     r.titulo->SeuNumero = Texto(v);
                     r.titulo->NumeroDocumento = Texto(v);
                 }),
            Para(D8(70, "vencimento"), [](Retorno& r, const Valor& v) { r.titulo->setVencimento(Data(v)); }),
            Para(V(78, 15, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(X(128, 1, "tipo de inscrição do pagador"),
                 [](Retorno& r, const Valor& v) { r.titulo->Sacado.Pessoa = Texto(v) == QLatin1String("1") ? pFisica : pJuridica; }),
            Para(X(129, 15, "inscrição do pagador"), [](Retorno& r, const Valor& v) { r.titulo->Sacado.CNPJCPF = Texto(v).trimmed(); }),
            Para(X(144, 40, "nome do pagador"), [](Retorno& r, const Valor& v) { r.titulo->Sacado.NomeSacado = Texto(v).trimmed(); }),
            Para(V(194, 15, "tarifa"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Lido(X(209, 10, "motivos")),
        });
    return r;
}

// Turns a movement code of a 240 return into an occurrence type. Most codes are fixed here, so the
// tables of santander_tabelas.h do not affect them; only the group handed to CodOcorrenciaToTipo
// depends on those tables.
TVorqTipoOcorrencia Ocorrencia240(TVorqBancoSantander& banco, int codigo, TVorqTipoOcorrencia atual)
{
    switch (codigo) {
    case 3: return toRetornoRegistroRecusado;
    case 26: return toRetornoInstrucaoRejeitada;
    case 30: return toRetornoAlteracaoDadosRejeitados;
    // These codes go through the lookup tables, the same path the 400 return takes for its codes.
    case 2: case 6: case 9: case 11: case 12: case 13: case 14: return banco.CodOcorrenciaToTipo(codigo);
    case 4: return toRetornoTransferenciaCarteiraEntrada;
    case 5: return toRetornoTransferenciaCarteiraBaixa;
    case 17: return toRetornoLiquidadoAposBaixaOuNaoRegistro;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEntradaEmCartorio;
    case 24: return toRetornoRetiradoDeCartorio;
    case 25: return toRetornoBaixaPorProtesto;
    case 27: return toRetornoAlteracaoUsoCedente;
    case 28: return toRetornoDebitoTarifas;
    case 29: return toRetornoOcorrenciasDoSacado;
    case 32: return toRetornoIOFInvalido;
    case 51: return toRetornoTituloDDAReconhecidoPagador;
    case 52: return toRetornoTituloDDANaoReconhecidoPagador;
    case 53: return toRetornoTituloDDARecusadoCIP;
    // An unknown code keeps the type the title already had. SegmentoT sets none, so that is the
    // type of a newly created title.
    default: return atual;
    }
}

// The beneficiary of a return must be ours unless the file is to set it (the document as
// InscricaoDoRetorno gives it).
void ConferirCedente(const TVorqBoleto& b, const QString& documento, const QString& agencia, const QString& conta)
{
    // With LeCedenteRetorno on, the file's beneficiary is accepted whatever it is, and the reader
    // then copies it over ours.
    if (b.LeCedenteRetorno)
        return;
    const TVorqCedente& c = b.Cedente();
    if (documento != InscricaoSemMarcas(c.CNPJCPF()))
        throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    // Compared as digits only, with our account padded to 11, so the account handed in must
    // already be padded the same way: an account held as 130001234 matches 00130001234. The check
    // digits of branch and account take no part.
    if (agencia != Digitos(c.Agencia()) || conta != ZerosEsquerda(Digitos(c.Conta()), 11, "conta"))
        throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
}

// The file's inscription, set first: a number the validator refuses leaves the beneficiary as it was.
void DefinirDocumento(TVorqCedente& c, TVorqPessoa tipo, const QString& documento)
{
    // The type has to go in before the number, so the old one is kept to be put back if the number
    // is refused. Both readers call this before any other change, and the exception passed on
    // stops them with the name, account and title list still untouched.
    const TVorqPessoa antes = c.TipoInscricao();
    c.setTipoInscricao(tipo);
    try {
        c.setCNPJCPF(documento);
    } catch (...) {
        c.setTipoInscricao(antes);
        throw;
    }
}

} // namespace

// The limits of this bank: the nosso número takes up to 12 digits, the width of the 240 field and
// of the printed number, and the account 11, the width to which both return readers pad it.
TVorqBancoSantander::TVorqBancoSantander(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 33;
    FDigito = 7;
    FNome = QStringLiteral("Santander");
    FTamanhoMaximoNossoNum = 12;
    FTamanhoCarteira = 3;
    FTamanhoConta = 11;
}

QString TVorqBancoSantander::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    // FModulo is a member reused from one title to the next, so its settings and the number are
    // put in again before each calculation. The digit is taken over the nosso número as the title
    // holds it, not over the padded form that gets printed.
    FModulo.CalculoPadrao();
    FModulo.Documento = ATitulo.NossoNumero();
    FModulo.Calcular();
    return QString::number(FModulo.DigitoFinal());
}

QString TVorqBancoSantander::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return santander::TipoOcorrenciaToDescricao(TipoOcorrencia, Boleto().LayoutRemessa);
}

// The layout comes from the component and not from the caller, so changing LayoutRemessa changes
// the meaning of a code. The two lookups beside this one work the same way.
TVorqTipoOcorrencia TVorqBancoSantander::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return santander::CodOcorrenciaToTipo(Boleto().LayoutRemessa, CodOcorrencia);
}

QString TVorqBancoSantander::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return santander::TipoOCorrenciaToCod(TipoOcorrencia, Boleto().LayoutRemessa);
}

// The occurrence type has no bearing on the text: both layouts share one table of reason numbers.
QString TVorqBancoSantander::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia, int CodMotivo)
{
    return santander::CodMotivoRejeicaoToDescricao(CodMotivo);
}

// Goes from the one-digit portfolio of the file to the number printed on the slip: 4 to 102, 5 to
// 101, 6 to 201. It compares numbers, so 05 also gives 101. Any other text, including one already
// in printed form, comes back unchanged, so a second call does no harm.
QString TVorqBancoSantander::CarteiraImpressa(const QString& Carteira)
{
    bool ok = false;
    const int n = Carteira.trimmed().toInt(&ok);
    if (ok && n == 4)
        return QStringLiteral("102");
    if (ok && n == 5)
        return QStringLiteral("101");
    if (ok && n == 6)
        return QStringLiteral("201");
    return Carteira;
}

// Gives twelve digits, a blank and the check digit: number 1234 is printed as 000000001234
// followed by its digit.
QString TVorqBancoSantander::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    // The slip prints the bank's portfolio number; the title keeps it, as the printed slip and
    // the remittance must agree. Titles are never const objects: they live in the component's list.
    const QString carteira = CarteiraImpressa(ATitulo.Carteira());
    // Only a change is written back. The 400 remittance accepts either form, since it turns 101,
    // 102 and 201 back into 5, 4 and 6.
    if (carteira != ATitulo.Carteira())
        const_cast<TVorqTitulo&>(ATitulo).setCarteira(carteira);
    return ZerosEsquerda(ATitulo.NossoNumero(), 12, "nosso número") + QLatin1Char(' ') + CalcularDigitoVerificador(ATitulo);
}

// Branch, a hyphen, its digit, a slash and the beneficiary code, as in 1234-5/7654321. The branch
// digit is held to its single place.
QString TVorqBancoSantander::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    const TVorqCedente& c = Boleto().Cedente();
    return c.Agencia() + QLatin1Char('-') + NoLugar(c.AgenciaDigito, 1, "dígito da agência") + QLatin1Char('/') + c.CodigoCedente;
}

QString TVorqBancoSantander::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    // Whole cents, written below over ten places: 150,75 becomes 15075 and then 0000015075.
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    // The widths must add up to 43: bank and currency 4, due date factor 4, amount 10, a fixed 9,
    // beneficiary code 7, nosso número with its digit 13, a fixed 0 and the modality 3. The check
    // digit of the nosso número joins it before the padding, so the thirteen places hold up to
    // twelve digits and the check digit.
    const QString corpo = QStringLiteral("0339") + FatorVencimento(ATitulo.Vencimento()) +
                          QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) + QLatin1Char('9') +
                          ZerosEsquerda(c.CodigoCedente.trimmed(), 7, "código do cedente") +
                          ZerosEsquerda(ATitulo.NossoNumero() + CalcularDigitoVerificador(ATitulo), 13, "nosso número") +
                          QLatin1Char('0') + ZerosEsquerda(c.Modalidade.trimmed(), 3, "modalidade");
    // A code with letters or of another width cannot be paid: no slip rather than a wrong one.
    if (corpo.size() != 43 || !SoDigitos(corpo))
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: código do cedente, "
                                         "nosso número ou modalidade fora do formato do banco %2.")
                              .arg(NumeroDoTitulo(ATitulo), FNome));
    // The barcode's own check digit is worked out over the 43 digits and put in fifth place, which
    // makes the full 44.
    return corpo.left(4) + DigitoCodigoBarras(corpo) + corpo.mid(4);
}

// Depends on its arguments alone, so RegistrosDoTitulo and the generators get the same answer for
// a title whatever the component's layout is.
QString TVorqBancoSantander::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo, TVorqLayoutRemessa Layout)
{
    const bool c240Layout = Layout == c240;
    switch (Tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    // Discount instructions have codes of their own only in the 240 layout; in the 400 layout they
    // go out as 01.
    case toRemessaConcederDesconto: return c240Layout ? QStringLiteral("10") : QStringLiteral("01");
    case toRemessaCancelarDesconto: return c240Layout ? QStringLiteral("11") : QStringLiteral("01");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaAlterarControleParticipante: return QStringLiteral("07");
    case toRemessaNaoProtestar: return QStringLiteral("98");
    // Every type not listed goes out as a registration, and in the 240 layout that also means all
    // four segments. A new instruction type needs its own case above to be sent as an instruction.
    default: return QStringLiteral("01");
    }
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TVorqBancoSantander::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    // The total builds up in a member across calls. Zeroing it here as well as in the trailer
    // keeps the amounts of a file abandoned halfway out of the next one.
    vTotalTitulos = 0;
    Remessa r;
    r.boleto = &Boleto();
    r.hoje = QDate::currentDate();
    ARemessa.append(Header400().Escrever(r));
}

void TVorqBancoSantander::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    const TVorqCedente& c = Ced(r);

    bool ok = false;
    // A portfolio that is not a number counts as 0. It is parsed as a number so that blanks and
    // zeros on the left make no difference.
    int p = ATitulo.Carteira().trimmed().toInt(&ok);
    if (!ok)
        p = 0;
    // Back from the printed number to the one digit the file takes, undoing CarteiraImpressa;
    // other values stay as they are. Only portfolio 5 sends the collecting branch: branch 123 with
    // digit 4 gives 01234, and the rest send five zeros.
    p = p == 101 ? 5 : p == 201 ? 6 : p == 102 ? 4 : p;
    r.carteira = QString::number(p);
    // Branch and its digit; one too long for the field is refused, never cut.
    r.agenciaCobradora = p == 5 ? QStringLiteral("%1").arg(Digitos(c.Agencia()), 4, QLatin1Char('0')) + c.AgenciaDigito.trimmed()
                                : QStringLiteral("00000");
    // The layout is named outright, so the codes are those of the 400 file even if the component
    // is set to the other one.
    r.ocorrencia = CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo, c400);
    r.digito = CalcularDigitoVerificador(ATitulo);
    r.especie = Especie400(ATitulo.EspecieDoc);

    // Worked on as copies: the protest instruction added below goes to the file and leaves the
    // title as it was.
    r.instrucao1 = ATitulo.Instrucao1.trimmed();
    r.instrucao2 = ATitulo.Instrucao2.trimmed();
    if (ComProtesto(ATitulo)) {
        r.diasProtesto = DiasProtesto(ATitulo);
        // Protest goes with instruction 06, in the first free instruction.
        if (r.instrucao1 != QLatin1String("06") && r.instrucao2 != QLatin1String("06")) {
            if (!r.instrucao1.isEmpty())
                r.instrucao2 = QStringLiteral("06");
            else
                r.instrucao1 = QStringLiteral("06");
        }
    }

    QStringList linhas;
    // Each item of ARemessa is one record in this layout, so the next number is the size plus one:
    // with only the header in place, the first title is record 2.
    r.sequencia = ARemessa.size() + 1;
    linhas.append(Transacao400().Escrever(r));
    for (int i = 0; i < ATitulo.Mensagem.size(); ++i) {
        r.mensagem = ATitulo.Mensagem.at(i);
        // ARemessa does not grow until the end, so the messages count on from its old size: after
        // a header alone, the detail is 2 and the messages are 3, 4 and so on.
        r.sequencia = ARemessa.size() + 2 + i;
        linhas.append(Mensagem400().Escrever(r));
    }
    // The detail and its messages go in together, and count in the total only once written.
    ARemessa.append(linhas);
    // Comes last so that a title refused anywhere above changes neither the file nor the total.
    vTotalTitulos += ATitulo.ValorDocumento;
}

void TVorqBancoSantander::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    // The last record's own number, plus this one.
    const QString ultima = ARemessa.isEmpty() ? QString() : ARemessa.last();
    bool ok = false;
    // The last six characters of a record are its sequence number, so a file ending in 000005
    // gives a quantity of 6. When they are not a number, the count of items is used instead.
    const qint64 ultimoNumero = ultima.right(6).toLongLong(&ok);
    r.quantidade = (ok ? ultimoNumero : ARemessa.size()) + 1;
    r.sequencia = ARemessa.size() + 1;
    r.total = Reais(vTotalTitulos);
    ARemessa.append(Trailer400().Escrever(r));
    // Cleared only after the trailer has been written; if the write throws, the total is still
    // there.
    vTotalTitulos = 0;
}

// ---- CNAB 240 ------------------------------------------------------------------------------

QString TVorqBancoSantander::GerarRegistroHeader240(int NumeroRemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.hoje = QDate::currentDate();
    // Any type other than an individual is written as a company.
    r.inscricao = Ced(r).TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2");
    r.sequencia = NumeroRemessa;
    // Two records in a single item. The count in GerarRegistroTrailler240 allows for this by
    // splitting the items.
    return HeaderArquivo240().Escrever(r) + CRLF + HeaderLote240().Escrever(r);
}

QString TVorqBancoSantander::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    const TVorqCedente& c = Ced(r);
    const TListadeBoletos& lista = r.boleto->ListadeBoletos();
    // The place in the list decides the numbering, so the title passed in must be the list's own
    // object, and titles must be written in list order for the numbers to rise without gaps.
    const int indice = lista.IndexOf(&ATitulo);
    qint64 anteriores = 0;
    for (int k = 0; k < indice; ++k)
        anteriores += RegistrosDoTitulo(lista[k]);
    // Counts the records of all titles ahead. After a registration and an instruction there are 4
    // + 1 = 5 records, so the third title starts at 6.
    r.sequencia = anteriores + 1;
    r.ocorrencia = CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo, c240);

    // Checked ahead of the record's own twelve places, so that the message can name the title.
    if (ATitulo.NossoNumero().size() > 12)
        throw EVorqBoleto(QStringLiteral("Título %1: o nosso número do Santander tem no máximo 12 dígitos.").arg(NumeroDoTitulo(ATitulo)));
    r.digito = CalcularDigitoVerificador(ATitulo);
    r.agencia = Digitos(c.Agencia());
    // Nine positions in the records: only the zeros on the left of the account may go there.
    r.conta = Digitos(c.Conta());

    switch (ATitulo.CaracTitulo) {
    case tcSimples: r.tipoTitulo = QStringLiteral("1"); break;
    case tcVinculada: r.tipoTitulo = QStringLiteral("5"); break;
    case tcCaucionada: r.tipoTitulo = QStringLiteral("3"); break;
    case tcDescontada: r.tipoTitulo = QStringLiteral("4"); break;
    default:
        // No code for it in the layout: a guessed one would register another kind of title.
        throw EVorqBoleto(QStringLiteral("Título %1: característica do título não aceita pelo Santander.")
                              .arg(NumeroDoTitulo(ATitulo)));
    }
    r.tipoCarteira = c.TipoCarteira == tctRegistrada ? QStringLiteral("1") : QStringLiteral("2");
    r.formaDocumento = c.TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1");
    r.especie = Especie240(ATitulo.EspecieDoc);

    // Interest above zero sends code 1 with its start date; otherwise code 3 goes out and the date
    // stays unset.
    if (ATitulo.ValorMoraJuros > 0) {
        r.codigoJuros = QStringLiteral("1");
        r.dataJuros = ATitulo.DataMoraJuros;
    } else {
        r.codigoJuros = QStringLiteral("3");
    }
    r.codigoDesconto = ATitulo.TipoDesconto == tdValorFixoAteDataInformada    ? QStringLiteral("1")
                       : ATitulo.TipoDesconto == tdPercentualAteDataInformada ? QStringLiteral("2")
                                                                              : QStringLiteral("0");
    if (ATitulo.ValorDesconto > 0)
        r.dataDesconto = ATitulo.DataDesconto;

    // Brought down to one character first, because the tests below compare with one-digit codes
    // while the 400 layout uses two-digit instructions.
    r.instrucao1 = CodigoDeUmaPosicao(ATitulo.Instrucao1);
    r.instrucao2 = CodigoDeUmaPosicao(ATitulo.Instrucao2);
    if (ComProtesto(ATitulo)) {
        static const QStringList protesto = {"0", "1", "2", "3", "9"};
        // With protest dates but no instruction, code 1 is assumed. A code given by the title must
        // be one of the list, or the title is refused.
        if (r.instrucao1.isEmpty())
            r.instrucao1 = QStringLiteral("1");
        else if (!protesto.contains(r.instrucao1))
            throw EVorqBoleto(QStringLiteral("Código de protesto informado incorretamente!"));
        r.diasProtesto = DiasProtesto(ATitulo);
    } else {
        // Without protest dates the title's first instruction is set aside: a 2 with no protest
        // date still goes out as 0, with zero days.
        r.instrucao1 = QStringLiteral("0");
    }
    // The write-off code falls back to 2 when the title gives none; only 1, 2 and 3 are accepted.
    if (r.instrucao2.isEmpty())
        r.instrucao2 = QStringLiteral("2");
    else if (r.instrucao2 != QLatin1String("1") && r.instrucao2 != QLatin1String("2") && r.instrucao2 != QLatin1String("3"))
        throw EVorqBoleto(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    r.diasBaixa = QStringLiteral("00");
    if (ATitulo.DataBaixa.isValid() && ATitulo.Vencimento().isValid()) {
        // Whole days between the two dates, whichever comes first, held to the two digits of the
        // field: due on the 10th with write-off on the 25th of the same month gives 15.
        const qint64 dias = qAbs(ATitulo.Vencimento().daysTo(ATitulo.DataBaixa));
        if (dias > 99)
            throw EVorqBoleto(QStringLiteral("Título %1: o Santander aceita no máximo 99 dias para baixa (informado: %2).")
                                  .arg(NumeroDoTitulo(ATitulo))
                                  .arg(dias));
        r.diasBaixa = QStringLiteral("%1").arg(dias, 2, 10, QLatin1Char('0'));
    }

    r.pessoaSacado = TipoPessoa(ATitulo.Sacado.Pessoa);
    const TVorqSacadoAvalista& av = ATitulo.Sacado.SacadoAvalista;
    // No document means no guarantor, written as 0; the type is looked at only when there is a
    // document.
    r.pessoaAvalista = av.CNPJCPF.isEmpty() ? QStringLiteral("0") : TipoPessoa(av.Pessoa);
    // Fines are written in cents, the amount the slip prints, from the day it prints.
    r.multa = CentavosMulta(ATitulo);
    r.dataMulta = ATitulo.DataInicioMultaSeHouver();
    const QStringList& m = ATitulo.Mensagem;
    // Messages 1 and 2 go to the R segment and 3 to 7 to the S segment. Later ones are left out
    // here, while the 400 layout writes a record for each message.
    r.mensagens12 = LinhasMensagem(m, 0, 1);
    r.mensagens37 = LinhasMensagem(m, 2, 6);

    QString item = SegmentoP().Escrever(r);
    // Only a registration carries the payer, fine and message segments. The same test in
    // RegistrosDoTitulo counts the records, so both must change together. The segments come back
    // as one item, joined by line breaks.
    if (r.ocorrencia == QLatin1String("01"))
        item += CRLF + SegmentoQ().Escrever(r) + CRLF + SegmentoR().Escrever(r) + CRLF + SegmentoS().Escrever(r);
    return item;
}

QString TVorqBancoSantander::GerarRegistroTrailler240(QStringList& ARemessa)
{
    // Counted from the records written: a title sent with an instruction has its P segment only.
    qint64 linhas = 0;
    // An item may hold several records, so lines are counted and not items. ARemessa must hold
    // just the header item and the titles at this point.
    for (const QString& item : ARemessa)
        linhas += item.split(CRLF).size();
    Remessa r;
    r.boleto = &Boleto();
    // With one registration there are 2 header records and 4 segments, so 6. The batch also has 6:
    // its header, the 4 segments and its trailer, as the file header counted here makes up for the
    // batch trailer not yet written.
    r.sequencia = linhas; // batch header, details and the batch trailer
    const QString lote = TrailerLote240().Escrever(r);
    // The whole file adds the two trailers: 6 + 2 = 8 in the same example.
    r.sequencia = linhas + 2;
    return lote + CRLF + TrailerArquivo240().Escrever(r);
}

// ---- returns -------------------------------------------------------------------------------

void TVorqBancoSantander::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    // Taking the line with value gives an empty text for a missing one, where an index past the
    // end would be out of range; an empty list can therefore come this far.
    const QString& header = ARetorno.value(0);
    // A number that cannot be read becomes -1, which matches no bank. This layout accepts 353 as
    // well as 33; the 240 reader accepts 33 alone.
    const int banco = CodigoOu(LerTexto(header, 1, 77, 3, "número do banco"), -1);
    if (banco != 33 && banco != 353)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString nome = LerTexto(header, 1, 47, 30, "nome do beneficiário").trimmed();
    const QDate data = Data(LerCampo(header, 1, D6(95, "data de gravação")));

    const QString& primeira = ARetorno.value(1);
    const QString agencia = LerTexto(primeira, 2, 18, 4, "agência").trimmed();
    // The account is in two pieces, eight places at 22 and the last digit at 384, and is padded to
    // the 11 used for comparing: 13000123 and 4 give 00130001234.
    const QString conta = ZerosEsquerda(
        Digitos(LerTexto(primeira, 2, 22, 8, "conta").trimmed() + LerTexto(primeira, 2, 384, 1, "complemento da conta")), 11, "conta");
    const QString digitoConta = LerTexto(primeira, 2, 385, 1, "dígito da conta");
    // Only code 1 is an individual; any other value, even one that cannot be read, is taken as a
    // company.
    const TVorqPessoa tipo = CodigoOu(LerTexto(primeira, 2, 2, 2, "tipo de inscrição"), 0) == 1 ? pFisica : pJuridica;
    const QString documento =
        InscricaoDoRetorno(LerTexto(primeira, 2, 4, 14, "inscrição do beneficiário"), tipo, b.Cedente().CNPJCPF());

    // Every detail is read and checked before anything changes.
    const auto& detalhe = Detalhe400();
    // Each entry keeps the index of its line beside the values, because the reasons are cut from
    // the raw line later on.
    std::vector<std::pair<int, std::vector<Valor>>> detalhes;
    // The bounds leave out the first and last lines, the header and the trailer. Lines of another
    // type in between are passed over.
    for (int i = 1; i + 1 < ARetorno.size(); ++i)
        if (ARetorno[i].startsWith(QLatin1Char('1')))
            detalhes.emplace_back(i, detalhe.Valores(ARetorno[i], i + 1));

    // Comes before the first change, so a file for another beneficiary leaves the component as it
    // was.
    ConferirCedente(b, documento, agencia, conta);
    TVorqCedente& c = b.Cedente();
    DefinirDocumento(c, tipo, documento);
    c.Nome = nome;
    c.setAgencia(agencia);
    // None of the positions read above gives a branch digit, so it is set to 0.
    c.AgenciaDigito = QStringLiteral("0");
    c.setConta(conta);
    c.ContaDigito = digitoConta;
    b.DataArquivo = data;
    b.DataCreditoLanc = data;
    // The titles of the file take the place of those in the list; a reference to an earlier title
    // must not be used after this.
    b.ListadeBoletos().Clear();

    for (const auto& [i, valores] : detalhes) {
        const QString& l = ARetorno[i];
        Retorno ctx{this, &b.CriarTituloNaLista()};
        // Goes before the reasons, since the occurrence passed on with each of them is set here.
        detalhe.Aplicar(valores, ctx);
        TVorqTitulo& t = *ctx.titulo;
        // The count only tells whether there are reasons at all. All three places are then looked
        // at, and blank ones are skipped.
        if (CodigoOu(Texto(valores[IndiceQuantidadeMotivos]), 0) > 0) {
            for (int k = 0; k < 3; ++k) {
                // Three reasons of three characters from position 137, which is index 136: the
                // second one is at index 139.
                const QString motivo = l.mid(136 + k * 3, 3);
                if (motivo == QLatin1String("   "))
                    continue;
                t.MotivoRejeicaoComando.append(motivo);
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, CodigoOu(motivo, 0)));
            }
        }
    }
}

void TVorqBancoSantander::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    // Only 33 is accepted, and an unreadable number becomes -1 and is refused.
    if (CodigoOu(LerTexto(header, 1, 1, 3, "número do banco"), -1) != 33)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do banco") + CRLF + FNome);
    const QString codigo = LerTexto(header, 1, 53, 9, "código do beneficiário");
    const QString nome = LerTexto(header, 1, 73, 30, "nome do beneficiário");
    const QString agencia = LerTexto(header, 1, 33, 4, "agência");
    const QString digitoAgencia = LerTexto(header, 1, 37, 1, "dígito da agência");
    // Nine places in the header, padded to the same 11 as in the 400 reader so that
    // ConferirCedente can compare them.
    const QString conta = ZerosEsquerda(Digitos(LerTexto(header, 1, 38, 9, "conta")), 11, "conta");
    const QString digitoConta = LerTexto(header, 1, 47, 1, "dígito da conta");
    const TVorqPessoa tipo = LerTexto(header, 1, 17, 1, "tipo de inscrição") == QLatin1String("1") ? pFisica : pJuridica;
    // The field has 15 places and a company's number 14, so only the last 14 are kept.
    const QString documento = InscricaoDoRetorno(InscricaoSemMarcas(LerTexto(header, 1, 18, 15, "inscrição do beneficiário")).right(14),
                                                 tipo, b.Cedente().CNPJCPF());
    const QDate data = Data(LerCampo(header, 1, D8(144, "data de geração")));
    const int numeroArquivo = CodigoOu(LerTexto(header, 1, 158, 6, "número do arquivo"), 0);

    ConferirCedente(b, documento, Digitos(agencia), conta);

    // Every segment is read and checked before anything changes.
    const auto& segT = SegmentoT();
    std::vector<std::pair<int, std::vector<Valor>>> segmentos; // T segments with values, U with none
    // A U segment completes the T before it. One that comes before any T has no title to go to and
    // is passed over.
    bool temT = false;
    if (ARetorno.size() >= 3) {
        for (int i = 1; i + 1 < ARetorno.size(); ++i) {
            const QString& l = ARetorno[i];
            // Too short to have a segment letter, which is at position 14, index 13; reading it
            // would go past the end of the line.
            if (l.size() < 14)
                continue;
            if (l.at(13) == QLatin1Char('T')) {
                segmentos.emplace_back(i, segT.Valores(l, i + 1));
                temT = true;
            } else if (l.at(13) == QLatin1Char('U') && temT) {
                // The U segment is read once into a title that is thrown away, so that a bad line
                // stops the reading while the beneficiary and the list are still untouched. The
                // second loop reads it again into the real title.
                TVorqTitulo teste(&b);
                LerSegmentoU240(l, i + 1, teste);
                segmentos.emplace_back(i, std::vector<Valor>());
            }
        }
    }

    TVorqCedente& c = b.Cedente();
    // Goes first because it can refuse the number; nothing else has changed by then.
    DefinirDocumento(c, tipo, documento);
    c.Nome = nome;
    c.CodigoCedente = codigo;
    c.setAgencia(agencia);
    c.AgenciaDigito = digitoAgencia;
    c.setConta(conta);
    c.ContaDigito = digitoConta;
    b.ListadeBoletos().Clear();
    b.DataArquivo = data;
    b.NumeroArquivo = numeroArquivo;

    // The title of the latest T segment, to which the U segments that follow belong. The pairing
    // rests on line order alone, so segmentos must stay in file order.
    TVorqTitulo* atual = nullptr;
    double valorT = 0;
    for (const auto& [i, valores] : segmentos) {
        const QString& l = ARetorno[i];
        // Values are present only for a T segment, as an empty list marks a U segment.
        if (!valores.empty()) {
            Retorno ctx{this, &b.CriarTituloNaLista()};
            segT.Aplicar(valores, ctx);
            atual = ctx.titulo;
            valorT = atual->ValorDocumento;
            const int ocorrencia = int(Inteiro(valores.front()));
            // The reasons field is read only for the three rejection codes, the same ones
            // Ocorrencia240 maps to refused registration, instruction and change.
            if (ocorrencia == 3 || ocorrencia == 26 || ocorrencia == 30) {
                const QString motivos = Texto(valores.back());
                for (int k = 0; k < 5; ++k) {
                    // Five codes of two characters in ten places: 0312000000 gives 03 and 12, and
                    // the three zero codes are skipped.
                    const QString m = motivos.mid(k * 2, 2);
                    const int n = CodigoOu(m, 0);
                    if (n <= 0)
                        continue;
                    atual->MotivoRejeicaoComando.append(m);
                    atual->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(atual->OcorrenciaOriginal.Tipo, n));
                }
            }
            atual->OcorrenciaOriginal.Tipo = Ocorrencia240(*this, ocorrencia, atual->OcorrenciaOriginal.Tipo);
        } else if (atual) {
            LerSegmentoU240(l, i + 1, *atual);
            // The document value is set again from the T segment's amount, raised to the amount
            // received when that is higher: 100,00 with 105,00 received gives 105,00, and with
            // nothing received it stays at 100,00.
            atual->ValorDocumento = qMax(valorT, atual->ValorRecebido);
        }
    }
}

} // namespace vorq
