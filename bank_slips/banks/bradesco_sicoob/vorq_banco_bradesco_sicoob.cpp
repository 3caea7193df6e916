#include "bank_slips/banks/bradesco_sicoob/vorq_banco_bradesco_sicoob.h"

#include "bank_slips/banks/bradesco_sicoob/bradesco_sicoob_tabelas.h"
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

QString NumeroDoTitulo(const TVorqTitulo& t) { return t.NumeroDocumento.trimmed(); }

// The file's inscription, set first: a number the validator refuses leaves the beneficiary as it was.
void DefinirDocumento(TVorqCedente& c, TVorqPessoa tipo, const QString& documento)
{
    const TVorqPessoa antes = c.TipoInscricao();
    c.setTipoInscricao(tipo);
    try {
        c.setCNPJCPF(documento);
    } catch (...) {
        c.setTipoInscricao(antes);
        throw;
    }
}

QString Pessoa2(TVorqPessoa p) { return QString::fromLatin1(p == pFisica ? "01" : p == pJuridica ? "02" : "00"); }

// ---- CNAB 400 remittance -------------------------------------------------------------------

struct Remessa {
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    qint64 numeroRemessa = 0;
    qint64 sequencia = 0;
    QDate hoje;
    QString nossoNumero, digito, ocorrencia, instrucoes;
    QStringList mensagem;
};

using CampoR = Campo<Remessa>;
CampoR Zeros(int p, int t) { return Const(Z(p, t, "zeros"), QString()); }
const TVorqCedente& Ced(const Remessa& r) { return r.boleto->Cedente(); }
QString Linha(const Remessa& r, int i) { return i < r.mensagem.size() ? r.mensagem.at(i) : QString(); }

const Registro<Remessa>& Header400()
{
    static const Registro<Remessa> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), QStringLiteral("01REMESSA01")),
            Const(X(12, 15, "serviço"), QStringLiteral("COBRANCA")),
            Por(Z(27, 13, "agência"), [](const Remessa& r) -> Valor { return Ced(r).Agencia() + Ced(r).AgenciaDigito; }),
            Por(Z(40, 7, "código do cedente"), [](const Remessa& r) -> Valor { return Ced(r).CodigoCedente; }),
            Por(X(47, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Por(N(77, 3, "número do correspondente"),
                [](const Remessa& r) -> Valor { return qint64(r.boleto->Banco().NumeroCorrespondente()); }),
            Const(X(80, 15, "nome do banco"), QStringLiteral("BANCOOB")),
            Por(D6(95, "data de gravação"), [](const Remessa& r) -> Valor { return r.hoje; }),
            Vazio(101, 8),
            Const(X(109, 2, "sistema"), QStringLiteral("SX")),
            Por(N(111, 7, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Vazio(118, 277),
            Const(X(395, 6, "número sequencial"), QStringLiteral("000001")),
        },
        true);
    return r;
}

const Registro<Remessa>& Transacao400()
{
    static const Registro<Remessa> r(
        "transação tipo 1", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("1")),
            Zeros(2, 19),
            Por(Z(21, 10, "agência"), [](const Remessa& r) -> Valor { return Ced(r).Agencia() + Ced(r).AgenciaDigito; }),
            Por(Z(31, 7, "código do cedente"), [](const Remessa& r) -> Valor { return Ced(r).CodigoCedente; }),
            Por(X(38, 25, "controle do participante"), [](const Remessa& r) -> Valor { return r.titulo->SeuNumero; }),
            Zeros(63, 8),
            Por(X(71, 11, "nosso número"), [](const Remessa& r) -> Valor { return r.nossoNumero; }),
            Por(X(82, 1, "dígito do nosso número"), [](const Remessa& r) -> Valor { return r.digito; }),
            Por(V(83, 10, "desconto por dia"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDescontoAntDia); }),
            Por(X(93, 1, "emissão do boleto"),
                [](const Remessa& r) -> Valor { return QString::fromLatin1(Ced(r).ResponEmissao == tbCliEmite ? "2" : "1"); }),
            Const(X(94, 1, "débito automático"), QStringLiteral("N")),
            Vazio(95, 14),
            Por(X(109, 2, "ocorrência"), [](const Remessa& r) -> Valor { return r.ocorrencia; }),
            Por(X(111, 10, "número do documento"), [](const Remessa& r) -> Valor { return r.titulo->NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Remessa& r) -> Valor { return r.titulo->Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDocumento); }),
            Zeros(140, 8),
            Por(X(148, 2, "espécie do título"), [](const Remessa& r) -> Valor {
                const QString e = r.titulo->EspecieDoc.trimmed();
                static const std::pair<const char*, const char*> tabela[] = {
                    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"},
                };
                for (const auto& [especie, codigo] : tabela)
                    if (e == QLatin1String(especie))
                        return QString::fromLatin1(codigo);
                return e;
            }),
            Const(X(150, 1, "identificação"), QStringLiteral("N")),
            Por(D6(151, "data de emissão"), [](const Remessa& r) -> Valor { return r.titulo->DataDocumento; }),
            Por(X(157, 4, "instruções"), [](const Remessa& r) -> Valor { return r.instrucoes; }),
            Por(V(161, 13, "mora por dia"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorMoraJuros); }),
            Por(D6(174, "data limite do desconto"),
                [](const Remessa& r) -> Valor {
                   const QDate d = r.titulo->DataDesconto;
                   return d.isValid() && d >= QDate(2000, 1, 1) ? d : QDate();
                }),
            Por(V(180, 13, "valor do desconto"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorDesconto); }),
            Zeros(193, 13),
            Por(V(206, 13, "valor do abatimento"), [](const Remessa& r) -> Valor { return Reais(r.titulo->ValorAbatimento); }),
            Por(X(219, 2, "tipo de inscrição do pagador"), [](const Remessa& r) -> Valor { return Pessoa2(r.titulo->Sacado.Pessoa); }),
            Por(Z(221, 14, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(*r.titulo); }),
            Por(X(235, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.NomeSacado; }),
            Por(X(275, 40, "endereço do pagador"),
                [](const Remessa& r) -> Valor {
                   const TVorqSacado& s = r.titulo->Sacado;
                   return s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Bairro + QLatin1Char(' ') +
                          s.Cidade + QLatin1Char(' ') + s.UF;
                }),
            Por(X(315, 12, "primeira mensagem"), [](const Remessa& r) -> Valor { return Linha(r, 0); }),
            Por(X(327, 8, "CEP"), [](const Remessa& r) -> Valor { return Digitos(r.titulo->Sacado.CEP); }),
            Vazio(335, 1),
            Por(Z(336, 14, "inscrição do avalista"),
                [](const Remessa& r) -> Valor { return InscricaoDoAvalista(*r.titulo); }),
            Por(X(350, 2, "tipo de inscrição do avalista"),
                [](const Remessa& r) -> Valor { return Pessoa2(r.titulo->Sacado.SacadoAvalista.Pessoa); }),
            Por(X(352, 43, "nome do avalista"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.SacadoAvalista.NomeAvalista; }),
            Sequencial400(),
        },
        true);
    return r;
}

const Registro<Remessa>& Mensagem400()
{
    static const Registro<Remessa> r(
        "mensagem tipo 2", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("2")),
            Por(X(2, 80, "mensagem 2"), [](const Remessa& r) -> Valor { return Linha(r, 1); }),
            Por(X(82, 80, "mensagem 3"), [](const Remessa& r) -> Valor { return Linha(r, 2); }),
            Por(X(162, 80, "mensagem 4"), [](const Remessa& r) -> Valor { return Linha(r, 3); }),
            Por(X(242, 80, "mensagem 5"), [](const Remessa& r) -> Valor { return Linha(r, 4); }),
            Vazio(322, 45),
            Por(N(367, 3, "carteira"), [](const Remessa& r) -> Valor { return NumeroOu(r.titulo->Carteira(), 0); }),
            Zeros(370, 25),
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

QString CodigoOcorrencia(TVorqTipoOcorrencia Tipo)
{
    switch (Tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// ---- CNAB 400 return -----------------------------------------------------------------------

struct Retorno {
    TVorqBancoBradescoSICOOB* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};

const RegistroLido<Retorno>& Detalhe400()
{
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            Para(X(38, 25, "controle do participante"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Para(X(76, 6, "nosso número"), [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Texto(v)); }),
            Para(X(108, 1, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(N(109, 2, "ocorrência"),
                 [](Retorno& r, const Valor& v) { r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            Para(D6(111, "data da ocorrência"), [](Retorno& r, const Valor& v) { r.titulo->DataOcorrencia = Data(v); }),
            Para(X(117, 10, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D6(147, "vencimento"),
                 [](Retorno& r, const Valor& v) {
                     if (Data(v).isValid())
                         r.titulo->setVencimento(Data(v));
                 }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(V(176, 13, "despesas de cobrança"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(189, 13, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor pago"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros de mora"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Para(V(280, 13, "outros créditos"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrosCreditos = EmReais(v); }),
            Lido(X(295, 1, "motivo do protesto")),
            Para(D6(296, "data do crédito"),
                 [](Retorno& r, const Valor& v) {
                     if (Data(v).isValid())
                         r.titulo->DataCredito = Data(v);
                 }),
            Lido(N(319, 2, "motivo 1")),
            Lido(N(321, 2, "motivo 2")),
            Lido(N(323, 2, "motivo 3")),
            Lido(N(325, 2, "motivo 4")),
            Lido(N(327, 2, "motivo 5")),
        });
    return r;
}
constexpr size_t IndiceOcorrencia = 3;
constexpr size_t IndiceMotivoProtesto = 16;
constexpr size_t IndiceMotivos = 18;

} // namespace

TVorqBancoBradescoSICOOB::TVorqBancoBradescoSICOOB(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 237;
    FDigito = 2;
    FNome = QStringLiteral("Bradesco");
    FTamanhoMaximoNossoNum = 6;
    FTamanhoAgencia = 4;
    FTamanhoConta = 7;
    FTamanhoCarteira = 2;
    FNumeroCorrespondente = 756;
}

QString TVorqBancoBradescoSICOOB::NossoNumeroBase(const TVorqTitulo& ATitulo) const
{
    // The year is part of the number: without a document date there is no number to print.
    if (!ATitulo.DataDocumento.isValid())
        throw EVorqBoleto(QStringLiteral("Título %1: informe a data do documento; o nosso número leva o seu ano.")
                              .arg(NumeroDoTitulo(ATitulo)));
    return ATitulo.DataDocumento.toString(QStringLiteral("yy")) +
           ZerosEsquerda(Boleto().Cedente().Convenio, 3, "convênio") + ATitulo.NossoNumero();
}

QString TVorqBancoBradescoSICOOB::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    FModulo.CalculoPadrao();
    FModulo.MultFim() = 7;
    FModulo.Documento = QLatin1Char('9') + NossoNumeroBase(ATitulo);
    FModulo.Calcular();
    const int r = FModulo.ModuloFinal();
    if (r == 1)
        return QStringLiteral("P");
    if (r == 0)
        return QStringLiteral("0");
    return QString::number(11 - r);
}

int TVorqBancoBradescoSICOOB::CalcularTamMaximoNossoNumero(const QString&, const QString&, const QString&)
{
    return FTamanhoMaximoNossoNum;
}

QString TVorqBancoBradescoSICOOB::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return bradesco_sicoob::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoBradescoSICOOB::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return bradesco_sicoob::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoBradescoSICOOB::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return bradesco_sicoob::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return bradesco_sicoob::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoBradescoSICOOB::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return NossoNumeroBase(ATitulo) + CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoBradescoSICOOB::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    return AgenciaContaComDigitos(Boleto().Cedente());
}

QString TVorqBancoBradescoSICOOB::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    // The factor is the base's, which restarts at 1000 after 9999 (22 February 2025) and so
    // always has the four digits of its place.
    const QString corpo = QString::number(FNumero) + QLatin1Char('9') + FatorVencimento(ATitulo.Vencimento()) +
                          QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) + ZerosEsquerda(Digitos(c.Agencia()), 4, "agência") +
                          ZerosEsquerda(Digitos(ATitulo.Carteira()), 2, "carteira") +
                          ZerosEsquerda(NossoNumeroBase(ATitulo), 11, "nosso número") +
                          ZerosEsquerda(c.Conta(), 7, "conta") + QLatin1Char('0');
    if (corpo.size() != 43 || !SoDigitos(corpo))
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: carteira, convênio ou "
                                         "conta fora do formato do banco %2.")
                              .arg(NumeroDoTitulo(ATitulo), FNome));
    return corpo.left(4) + DigitoCodigoBarras(corpo) + corpo.mid(4);
}

void TVorqBancoBradescoSICOOB::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.numeroRemessa = NumeroRemessa;
    r.hoje = QDate::currentDate();
    ARemessa.append(Header400().Escrever(r));
}

void TVorqBancoBradescoSICOOB::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    const QString campo = MontarCampoNossoNumero(ATitulo);
    r.nossoNumero = (campo + QString(11, QLatin1Char('0'))).left(11);
    r.digito = CalcularDigitoVerificador(ATitulo);
    r.ocorrencia = CodigoOcorrencia(ATitulo.OcorrenciaOriginal.Tipo);

    const QDate venc = ATitulo.Vencimento();
    const QDate protesto = ATitulo.DataProtesto();
    if (protesto.isValid() && venc.isValid() && protesto > venc) {
        const qint64 dias = venc.daysTo(protesto);
        // Two digits in the layout: a longer term would be cut into another one.
        if (dias > 99)
            throw EVorqBoleto(QStringLiteral("Título %1: o Bradesco aceita no máximo 99 dias para protesto (informado: %2).")
                                  .arg(NumeroDoTitulo(ATitulo))
                                  .arg(dias));
        r.instrucoes = QStringLiteral("06%1").arg(dias, 2, 10, QLatin1Char('0'));
    } else if (r.ocorrencia != QLatin1String("31")) {
        r.instrucoes = ZerosEsquerda(ATitulo.Instrucao1.trimmed(), 2, "instrução 1") +
                       ZerosEsquerda(ATitulo.Instrucao2.trimmed(), 2, "instrução 2");
    } else {
        r.instrucoes = QStringLiteral("9999");
    }
    r.mensagem = ATitulo.Mensagem;

    QStringList linhas;
    r.sequencia = ARemessa.size() + 1;
    linhas.append(Transacao400().Escrever(r));
    if (r.mensagem.size() > 1) {
        r.sequencia = ARemessa.size() + 2;
        linhas.append(Mensagem400().Escrever(r));
    }
    ARemessa.append(linhas);
}

void TVorqBancoBradescoSICOOB::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(r));
}

void TVorqBancoBradescoSICOOB::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    if (NumeroOu(LerTexto(header, 1, 77, 3, "número do banco"), -1) != FNumeroCorrespondente)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString nome = LerTexto(header, 1, 47, 30, "nome da empresa").trimmed();
    const QString agencia = LerTexto(header, 1, 101, FTamanhoAgencia, "agência").trimmed();
    const QString digitoAgencia = LerTexto(header, 1, 101 + FTamanhoAgencia, 1, "dígito da agência");
    const QString conta = LerTexto(header, 1, 106, FTamanhoConta, "conta").trimmed();
    const QString digitoConta = LerTexto(header, 1, 106 + FTamanhoConta, 1, "dígito da conta");
    const int numeroArquivo = int(NumeroOu(LerTexto(header, 1, 109, 5, "número do arquivo"), 0));
    const QDate dataArquivo = Data(LerCampo(header, 1, D6(95, "data de gravação")));

    const QString& primeira = ARetorno.value(1);
    const bool cpf = NumeroOu(LerTexto(primeira, 2, 2, 2, "tipo de inscrição"), 0) == 1;

    TVorqCedente& c = b.Cedente();
    const QString documento =
        InscricaoDoRetorno(LerTexto(primeira, 2, 4, 14, "inscrição do beneficiário"), cpf ? pFisica : pJuridica, c.CNPJCPF());
    if (!b.LeCedenteRetorno) {
        if (documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        const QString contaCedente = Digitos(c.Conta());
        if (agencia != Digitos(c.Agencia()) || conta != contaCedente.right(conta.size()))
            throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }

    // Every detail is read and checked before anything changes.
    const auto& detalhe = Detalhe400();
    std::vector<std::pair<int, std::vector<Valor>>> detalhes;
    for (int i = 1; i + 1 < ARetorno.size(); ++i)
        if (ARetorno[i].startsWith(QLatin1Char('1')))
            detalhes.emplace_back(i, detalhe.Valores(ARetorno[i], i + 1));

    DefinirDocumento(c, cpf ? pFisica : pJuridica, documento);
    c.Nome = nome;
    c.setAgencia(agencia);
    c.AgenciaDigito = digitoAgencia;
    c.setConta(conta);
    c.ContaDigito = digitoConta;
    b.NumeroArquivo = numeroArquivo;
    b.DataArquivo = dataArquivo;
    b.ListadeBoletos().Clear();

    for (const auto& [i, valores] : detalhes) {
        Retorno ctx{this, &b.CriarTituloNaLista()};
        detalhe.Aplicar(valores, ctx);
        TVorqTitulo& t = *ctx.titulo;
        const int ocorrencia = int(Inteiro(valores[IndiceOcorrencia]));
        if (ocorrencia == 19) {
            const QString m = Texto(valores[IndiceMotivoProtesto]);
            t.MotivoRejeicaoComando.append(m);
            t.DescricaoMotivoRejeicaoComando.append(m == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                                            : QStringLiteral("D - Desprezado"));
            continue;
        }
        static const int sempre[] = {2, 6, 9, 10, 15, 17};
        const bool semprePrimeiro = std::find(std::begin(sempre), std::end(sempre), ocorrencia) != std::end(sempre);
        for (int k = 0; k < 5; ++k) {
            const int m = int(Inteiro(valores[IndiceMotivos + size_t(k)]));
            if (m != 0 || (k == 0 && semprePrimeiro)) {
                t.MotivoRejeicaoComando.append(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m));
            } else if (k == 0) {
                t.MotivoRejeicaoComando.append(QStringLiteral("00"));
                t.DescricaoMotivoRejeicaoComando.append(QStringLiteral("Sem Motivo"));
            }
        }
    }
}

} // namespace vorq
