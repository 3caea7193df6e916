#include "bank_slips/banks/banestes/vorq_banco_banestes.h"

#include <QDateTime>

#include "bank_slips/banks/banestes/banestes_tabelas.h"
#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/cnab/inscricao_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "fiscal_toolkit/util/vorq_util.h"

using namespace zel::cnab;
using namespace zel::cnab::campos;

namespace vorq {

namespace {

using VorqUtil::CompletarEsquerda;
using VorqUtil::SomenteDigitos;

const QChar Zero = QLatin1Char('0');


int ValorDigito(QChar c) { return c.unicode() - '0'; }

// The account as the files carry it: its digits.
QString ContaArquivo(const TVorqCedente& c) { return SomenteDigitos(c.Conta().trimmed()); }

// ---- remittance ---------------------------------------------------------------------------------

struct Envio {
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    QDate hoje;
    qint64 sequencia = 0;
    QString nossoNumero, ocorrencia, instrucoes;

    const TVorqCedente& cedente() const { return boleto->Cedente(); }
};

using CampoE = Campo<Envio>;
CampoE Sequencia() { return Por(N(395, 6, "número sequencial"), [](const Envio& e) -> Valor { return e.sequencia; }); }

bool EmissaoCliente(const TVorqCedente& c) { return c.ResponEmissao == tbCliEmite || c.ResponEmissao == tbBancoNaoReemite; }

QString TipoPessoa(TVorqPessoa p) { return QString::fromLatin1(p == pFisica ? "01" : p == pJuridica ? "02" : "99"); }

// Records are upper-cased letter a-z only (the engine's flag); accents stay as typed.
const Registro<Envio>& Header()
{
    static const Registro<Envio> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), "01REMESSA01"),
            Const(X(12, 15, "serviço"), "COBRANCA"),
            Por(Z(27, 11, "conta"), [](const Envio& e) -> Valor { return ContaArquivo(e.cedente()); }),
            Vazio(38, 9),
            Por(X(47, 30, "nome da empresa"), [](const Envio& e) -> Valor { return e.cedente().Nome; }),
            Const(N(77, 3, "número do banco"), "021"),
            Const(X(80, 8, "nome do banco"), "BANESTES"),
            Vazio(88, 7),
            Por(D6(95, "data de gravação"), [](const Envio& e) -> Valor { return e.hoje; }),
            Vazio(101, 294),
            Const(N(395, 6, "número sequencial"), "000001"),
        },
        true);
    return r;
}

const Registro<Envio>& Transacao()
{
    static const Registro<Envio> r(
        "detalhe", 400,
        {
            Const(N(1, 1, "tipo de registro"), "1"),
            Por(N(2, 2, "tipo de inscrição da empresa"), [](const Envio& e) -> Valor { return TipoPessoa(e.cedente().TipoInscricao()); }),
            // A document is a number: zeros on the left, whatever its length.
            Por(Z(4, 14, "inscrição da empresa"), [](const Envio& e) -> Valor { return InscricaoDoCedente(e.cedente()); }),
            Por(Z(18, 11, "conta"), [](const Envio& e) -> Valor { return ContaArquivo(e.cedente()); }),
            Vazio(29, 9),
            Por(X(38, 25, "controle do participante"), [](const Envio& e) -> Valor { return e.titulo->SeuNumero; }),
            Por(X(63, 10, "nosso número"), [](const Envio& e) -> Valor { return e.nossoNumero; }),
            Por(N(73, 1, "código da multa"), [](const Envio& e) -> Valor { return qint64(e.titulo->PercentualMulta > 0 ? 1 : 0); }),
            Por(V(74, 9, "percentual da multa"), [](const Envio& e) -> Valor { return Reais(e.titulo->PercentualMulta); }),
            Vazio(83, 6),
            Const(N(89, 2, "zeros"), "00"),
            Const(N(91, 2, "zeros"), "00"),
            Por(N(93, 1, "tipo de inscrição do avalista"),
                [](const Envio& e) -> Valor {
                    const TVorqSacadoAvalista& a = e.titulo->Sacado.SacadoAvalista;
                    if (a.CNPJCPF.isEmpty())
                        return qint64(0);
                    return qint64(a.Pessoa == pFisica ? 1 : a.Pessoa == pJuridica ? 2 : 9);
                }),
            Por(Z(94, 14, "inscrição do avalista"),
                [](const Envio& e) -> Valor { return InscricaoDoAvalista(*e.titulo); }),
            // The kind of portfolio is its number's first digit (portfolio 11 is kind 1), not the
            // number cut.
            Por(N(108, 1, "carteira"),
                [](const Envio& e) -> Valor { return QString::number(qAbs(NumeroOu(e.titulo->Carteira()))).left(1); }),
            Por(N(109, 2, "código de ocorrência"), [](const Envio& e) -> Valor { return e.ocorrencia; }),
            Por(X(111, 10, "número do documento"), [](const Envio& e) -> Valor { return e.titulo->NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Envio& e) -> Valor { return e.titulo->Vencimento(); }),
            Const(N(127, 3, "zeros"), "000"),
            Por(V(130, 10, "valor do título"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorDocumento); }),
            Const(N(140, 3, "banco cobrador"), "021"),
            Por(N(143, 5, "agência cobradora"),
                [](const Envio& e) -> Valor { return EmissaoCliente(e.cedente()) ? QStringLiteral("00501") : QStringLiteral("00000"); }),
            Por(N(148, 2, "espécie do título"),
                [](const Envio& e) -> Valor { return EmissaoCliente(e.cedente()) ? QStringLiteral("01") : QStringLiteral("21"); }),
            Por(X(150, 1, "aceite"), [](const Envio& e) -> Valor { return e.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
            Por(D6(151, "data de emissão"), [](const Envio& e) -> Valor { return e.titulo->DataDocumento; }),
            Por(X(157, 4, "instruções"), [](const Envio& e) -> Valor { return e.instrucoes; }),
            Por(N(161, 1, "código de juros"), [](const Envio& e) -> Valor { return qint64(e.titulo->ValorMoraJuros > 0 ? 0 : 9); }),
            Por(V(162, 12, "juros de mora"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorMoraJuros); }),
            Por(D6(174, "data limite do desconto"),
                [](const Envio& e) -> Valor { return e.titulo->DataDesconto < QDate(2000, 1, 1) ? QDate() : e.titulo->DataDesconto; }),
            Por(V(180, 13, "desconto"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorDesconto); }),
            Por(V(193, 13, "IOF"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorIOF); }),
            Por(V(206, 13, "abatimento"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorAbatimento); }),
            Por(N(219, 2, "tipo de inscrição do sacado"), [](const Envio& e) -> Valor { return TipoPessoa(e.titulo->Sacado.Pessoa); }),
            Por(Z(221, 14, "inscrição do sacado"), [](const Envio& e) -> Valor { return InscricaoDoSacado(*e.titulo); }),
            Por(X(235, 40, "nome do sacado"), [](const Envio& e) -> Valor { return e.titulo->Sacado.NomeSacado; }),
            Por(X(275, 40, "endereço do sacado"),
                [](const Envio& e) -> Valor { return e.titulo->Sacado.Logradouro + e.titulo->Sacado.Numero; }),
            Por(X(315, 12, "bairro"), [](const Envio& e) -> Valor { return e.titulo->Sacado.Bairro; }),
            // The CEP's digits: a stored hyphen would push its last digit out of the field.
            Por(X(327, 8, "CEP"), [](const Envio& e) -> Valor { return SomenteDigitos(e.titulo->Sacado.CEP); }),
            Por(X(335, 15, "cidade"), [](const Envio& e) -> Valor { return e.titulo->Sacado.Cidade; }),
            Por(X(350, 2, "UF"), [](const Envio& e) -> Valor { return e.titulo->Sacado.UF; }),
            Por(X(352, 40, "mensagem"),
                [](const Envio& e) -> Valor { return e.titulo->Mensagem.isEmpty() ? QString() : e.titulo->Mensagem.first(); }),
            Const(N(392, 2, "zeros"), "00"),
            Const(N(394, 1, "zero"), "0"),
            Sequencia(),
        },
        true);
    return r;
}

const Registro<Envio>& Trailer()
{
    static const Registro<Envio> r("trailer de remessa", 400, {Const(N(1, 1, "tipo de registro"), "9"), Vazio(2, 393), Sequencia()},
                                   true);
    return r;
}

// Positions 157-160: "P6" and the protest term, or the title's two instructions.
QString Instrucoes(const TVorqTitulo& t)
{
    const QDate venc = t.Vencimento(), protesto = t.DataProtesto();
    if (DataPositiva(protesto) && venc.isValid() && protesto > venc) {
        const qint64 dias = venc.daysTo(protesto);
        // Two digits hold the term: a longer one would be cut into another term.
        if (dias > 99)
            throw EVorqBoleto(QStringLiteral("Título %1: o Banestes aceita no máximo 99 dias para protesto (informado: %2).")
                                  .arg(t.NumeroDocumento.trimmed())
                                  .arg(dias));
        return QStringLiteral("P6") + VorqUtil::InteiroComZeros(dias, 2);
    }
    return ZerosEsquerda(t.Instrucao1.trimmed(), 2, "instrução 1") + ZerosEsquerda(t.Instrucao2.trimmed(), 2, "instrução 2");
}

// ---- return -------------------------------------------------------------------------------------

struct Leitura {
    TVorqBancoBanestes* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};
double EmReais(const Valor& v) { return Quantia(v).ParaDouble(); }

QString Especie(const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return QStringLiteral("99");
    switch (NumeroOu(codigo, -1)) {
    case 1: case 21: return QStringLiteral("DM");
    case 2: case 22: return QStringLiteral("NP");
    case 3: case 23: return QStringLiteral("NS");
    case 4: case 24: return QStringLiteral("CS");
    case 5: case 25: return QStringLiteral("RC");
    case 10: case 30: return QStringLiteral("LC");
    case 11: case 31: return QStringLiteral("DS");
    default: return QStringLiteral("DV");
    }
}

// The detail of a return, in position order; every field is checked before the title changes.
const RegistroLido<Leitura>& Detalhe()
{
    static const RegistroLido<Leitura> r(
        "detalhe de retorno", 400,
        {
            Para(X(38, 25, "controle do participante"), [](Leitura& l, const Valor& v) { l.titulo->SeuNumero = Texto(v); }),
            Para(X(63, 8, "nosso número"), [](Leitura& l, const Valor& v) { l.titulo->setNossoNumero(Texto(v)); }),
            Para(X(83, 2, "código de liquidação"), [](Leitura& l, const Valor& v) { l.titulo->CodigoLiquidacao = Texto(v); }),
            Para(X(108, 1, "carteira"), [](Leitura& l, const Valor& v) { l.titulo->setCarteira(Texto(v)); }),
            Para(N(109, 2, "código de ocorrência"),
                 [](Leitura& l, const Valor& v) { l.titulo->OcorrenciaOriginal.Tipo = l.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            Para(D6(111, "data da ocorrência"),
                 [](Leitura& l, const Valor& v) {
                     if (!Data(v).isValid())
                         return;
                     l.titulo->DataOcorrencia = Data(v);
                     l.titulo->DataCredito = Data(v);
                     l.titulo->DataBaixa = Data(v);
                 }),
            Para(X(117, 10, "número do documento"), [](Leitura& l, const Valor& v) { l.titulo->NumeroDocumento = Texto(v); }),
            Para(D6(147, "vencimento"),
                 [](Leitura& l, const Valor& v) {
                     if (Data(v).isValid())
                         l.titulo->setVencimento(Data(v));
                 }),
            Para(V(156, 10, "valor do título"), [](Leitura& l, const Valor& v) { l.titulo->ValorDocumento = EmReais(v); }),
            Para(X(174, 2, "espécie do título"), [](Leitura& l, const Valor& v) { l.titulo->EspecieDoc = Especie(Texto(v)); }),
            Para(V(176, 13, "tarifa de cobrança"), [](Leitura& l, const Valor& v) { l.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Leitura& l, const Valor& v) { l.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Leitura& l, const Valor& v) { l.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Leitura& l, const Valor& v) { l.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor recebido"), [](Leitura& l, const Valor& v) { l.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros de mora"), [](Leitura& l, const Valor& v) { l.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(280, 13, "outros créditos"), [](Leitura& l, const Valor& v) { l.titulo->ValorOutrosCreditos = EmReais(v); }),
            Para(X(378, 8, "motivos"),
                 [](Leitura& l, const Valor& v) {
                     TVorqTitulo& t = *l.titulo;
                     for (int k = 0; k < 4; ++k) {
                         QString codigo = Texto(v).mid(2 * k, 2);
                         if (codigo.trimmed().isEmpty())
                             codigo = QStringLiteral("00");
                         t.MotivoRejeicaoComando.append(codigo);
                         if (codigo == QLatin1String("00"))
                             continue;
                         bool ok = false;
                         const int n = codigo.toInt(&ok);
                         t.DescricaoMotivoRejeicaoComando.append(
                             ok ? l.banco->CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n)
                                : codigo + QStringLiteral(" - Outros Motivos"));
                     }
                 }),
        });
    return r;
}

} // namespace

TVorqBancoBanestes::TVorqBancoBanestes(TVorqBanco* AOwner) : TVorqBancoClass(AOwner)
{
    FNumero = 21;
    FDigito = 3;
    FNome = QStringLiteral("Banestes");
    FTamanhoMaximoNossoNum = 8;
    FTamanhoAgencia = 3;
    FTamanhoConta = 11;
    FTamanhoCarteira = 2;
}

// ---- check digits, key and slip fields ------------------------------------------------------------

QString TVorqBancoBanestes::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    auto digito = [this](const QString& documento) {
        FModulo.CalculoPadrao();
        FModulo.MultiplicadorFinal = 13;
        FModulo.Documento = documento;
        FModulo.Calcular();
        return QString::number(FModulo.DigitoFinal());  // 11 - R; 0 for R of 0 or 1
    };
    const QString d1 = digito(ATitulo.NossoNumero());
    return d1 + digito(ATitulo.NossoNumero() + d1);
}

QString TVorqBancoBanestes::CalcularCampoASBACE(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    QString modalidade = c.Modalidade.trimmed();
    if (modalidade.isEmpty())
        modalidade = QStringLiteral("4");
    // The key has room for one modality digit; a longer one would shift the check digits.
    if (modalidade.size() != 1)
        throw EVorqBoleto(QStringLiteral("Modalidade \"%1\" inválida para o Banestes: informe um dígito.").arg(c.Modalidade));
    const QString base = ZerosEsquerda(ATitulo.NossoNumero(), 8, "nosso número") +
                         ZerosEsquerda(c.Conta().trimmed(), 11, "conta") + modalidade +
                         CompletarEsquerda(QString::number(FNumero), 3, Zero);
    if (base.size() != 23 || !VorqUtil::EhNumero(base))
        throw EVorqBoleto(QStringLiteral("Não foi possível calcular a chave ASBACE do título %1: nosso número (8 dígitos), "
                                         "conta (11 dígitos) e modalidade devem ser numéricos (\"%2\").")
                              .arg(ATitulo.NumeroDocumento.trimmed(), base));

    // First digit, modulo 10: weights 2, 1, 2, ... from the left; products above 9 less 9.
    int soma = 0;
    for (int i = 0; i < 23; ++i) {
        int p = ValorDigito(base.at(i)) * (i % 2 == 0 ? 2 : 1);
        if (p > 9)
            p -= 9;
        soma += p;
    }
    int k1 = soma % 10 == 0 ? 0 : 10 - soma % 10;

    // Second digit, modulo 11: weights 7 to 2 from the left. Remainder 1 has no digit: the first
    // digit goes up by one (9 to 0) until the remainder allows one.
    auto resto = [&base](int primeiro) {
        static const int pesos[] = {7, 6, 5, 4, 3, 2};
        int s = 0;
        for (int i = 0; i < 23; ++i)
            s += ValorDigito(base.at(i)) * pesos[i % 6];
        return (s + primeiro * pesos[23 % 6]) % 11;
    };
    int r = resto(k1);
    int k2 = r == 0 ? 0 : 11 - r;
    // Each step moves the remainder by 2 modulo 11, so remainder 1 returns at most once.
    for (int tentativa = 0; r == 1; ++tentativa) {
        if (tentativa == 10)
            throw EVorqBoleto(QStringLiteral("Não foi possível calcular a chave ASBACE do título %1.")
                                  .arg(ATitulo.NumeroDocumento.trimmed()));
        k1 = (k1 + 1) % 10;
        r = resto(k1);
        k2 = r == 0 ? 0 : r == 1 ? 1 : 11 - r;
    }
    return base + QString::number(k1) + QString::number(k2);
}

QString TVorqBancoBanestes::ASBACE() const
{
    QStringList grupos;
    for (int i = 0; i < fASBACE.size(); i += 4)
        grupos.append(fASBACE.mid(i, i < 24 ? 4 : fASBACE.size()));
    return grupos.join(QLatin1Char(' '));
}

QString TVorqBancoBanestes::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const qint64 centavos = CentavosCodigoBarras(ATitulo);
    fASBACE = CalcularCampoASBACE(ATitulo);
    const QString semDigito = CompletarEsquerda(QString::number(FNumero), 3, Zero) + QLatin1Char('9') +
                              FatorVencimento(ATitulo.Vencimento()) + VorqUtil::InteiroComZeros(centavos, 10) + fASBACE;
    return semDigito.left(4) + DigitoCodigoBarras(semDigito) + semDigito.mid(4);
}

QString TVorqBancoBanestes::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return ATitulo.NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoBanestes::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    const TVorqCedente& c = Boleto().Cedente();
    return c.Agencia() + QLatin1Char('/') + c.Conta();
}

// ---- code tables ----------------------------------------------------------------------------------

QString TVorqBancoBanestes::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return banestes::TipoOcorrenciaToDescricao(TipoOcorrencia, Boleto().LayoutRemessa);
}

TVorqTipoOcorrencia TVorqBancoBanestes::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return banestes::CodOcorrenciaToTipo(Boleto().LayoutRemessa, CodOcorrencia);
}

QString TVorqBancoBanestes::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return banestes::TipoOCorrenciaToCod(TipoOcorrencia, Boleto().LayoutRemessa);
}

QString TVorqBancoBanestes::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return banestes::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoBanestes::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo)
{
    switch (Tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("20");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// ---- CNAB 400 remittance --------------------------------------------------------------------------

void TVorqBancoBanestes::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    e.hoje = QDate::currentDate();
    ARemessa.append(Header().Escrever(e));
}

void TVorqBancoBanestes::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    // The fine field holds a percentage with two places: a fixed amount would be read as percent.
    ChecarMultaPercentual(ATitulo);
    Envio e;
    e.boleto = &Boleto();
    e.titulo = &ATitulo;
    e.nossoNumero = ZerosEsquerda(ATitulo.NossoNumero(), 8, "nosso número") + CalcularDigitoVerificador(ATitulo);
    e.ocorrencia = CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo);
    e.instrucoes = Instrucoes(ATitulo);
    e.sequencia = ARemessa.size() + 1;
    ARemessa.append(Transacao().Escrever(e));
}

void TVorqBancoBanestes::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    e.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer().Escrever(e));
}

// ---- CNAB 400 return ------------------------------------------------------------------------------

void TVorqBancoBanestes::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    if (NumeroOu(header.mid(76, 3), -1) != FNumero)
        throw EVorqBoleto(VorqUtil::TextoNativo(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome));
    const QString nome = LerTexto(header, 1, 47, 30, "nome da empresa").trimmed();
    const QString conta = LerTexto(header, 1, 27, 11, "conta").trimmed();
    const QDate dataArquivo = Data(LerCampo(header, 1, D6(95, "data de gravação")));
    // The beneficiary's document comes with the first detail.
    if (ARetorno.size() < 2)
        throw EVorqBoleto(QStringLiteral("Arquivo de retorno sem a linha 2 (primeiro detalhe)."));
    const QString& primeiro = ARetorno.at(1);
    const qint64 tipo = NumeroOu(LerTexto(primeiro, 2, 2, 2, "tipo de inscrição da empresa"), -1);
    const QString documento = InscricaoDoRetorno(LerTexto(primeiro, 2, 4, 14, "inscrição da empresa"), tipo == 1 ? pFisica : pJuridica,
                                                 b.Cedente().CNPJCPF());

    TVorqCedente& c = b.Cedente();
    if (!b.LeCedenteRetorno) {
        if (documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(VorqUtil::TextoNativo(QStringLiteral("CNPJ\\CPF do arquivo inválido")));
        if (conta != SomenteDigitos(c.Conta()).right(conta.size()))
            throw EVorqBoleto(VorqUtil::TextoNativo(QStringLiteral("Agencia\\Conta do arquivo inválido")));
    }
    b.DataArquivo = dataArquivo;
    c.Nome = nome;
    // The kind first, so that the document is checked as the CPF or CNPJ it is.
    c.setTipoInscricao(tipo == 1 ? pFisica : pJuridica);
    c.setCNPJCPF(documento);
    c.setConta(conta);

    b.ListadeBoletos().Clear();
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (!l.startsWith(QLatin1Char('1')))
            continue;
        const auto valores = Detalhe().Valores(l, i + 1);
        Leitura ctx{this, &b.CriarTituloNaLista()};
        Detalhe().Aplicar(valores, ctx);
    }
}

} // namespace vorq
