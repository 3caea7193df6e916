#include "bank_slips/banks/banco_nordeste/vorq_banco_nordeste.h"

#include "bank_slips/banks/banco_nordeste/banco_nordeste_tabelas.h"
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

qint64 ComoInteiro(const QString& t)
{
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : 0;
}

struct Remessa {
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    TVorqBancoNordeste* banco = nullptr;
    qint64 sequencia = 0;
    QString ocorrencia, instrucoes, carteira, especie;
};

using CampoR = Campo<Remessa>;
const TVorqCedente& Ced(const Remessa& r) { return r.boleto->Cedente(); }

const Registro<Remessa>& Header400()
{
    static const Registro<Remessa> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), QStringLiteral("01REMESSA01")),
            Const(X(12, 15, "serviço"), QStringLiteral("COBRANCA")),
            Por(Z(27, 4, "agência"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Agencia()); }),
            Zerado(31, 2),
            Por(Z(33, 7, "conta"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Conta()); }),
            Por(Z(40, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return Ced(r).ContaDigito; }),
            Vazio(41, 6),
            Por(X(47, 30, "nome da empresa"), [](const Remessa& r) -> Valor { return Ced(r).Nome; }),
            Const(X(77, 3, "número do banco"), QStringLiteral("004")),
            Const(X(80, 15, "nome do banco"), QStringLiteral("B. DO NORDESTE")),
            Por(D6(95, "data de gravação"), [](const Remessa&) -> Valor { return QDate::currentDate(); }),
            Vazio(101, 294),
            Const(N(395, 6, "número sequencial"), QStringLiteral("000001")),
        },
        true);
    return r;
}

const Registro<Remessa>& Transacao400()
{
    static const Registro<Remessa> r(
        "transação", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("1")),
            Vazio(2, 16),
            Por(N(18, 4, "agência"), [](const Remessa& r) -> Valor { return ComoInteiro(Digitos(Ced(r).Agencia())); }),
            Zerado(22, 2),
            Por(N(24, 7, "conta"), [](const Remessa& r) -> Valor { return ComoInteiro(Digitos(Ced(r).Conta())); }),
            Por(Z(31, 1, "dígito da conta"), [](const Remessa& r) -> Valor { return Ced(r).ContaDigito; }),
            Por(N(32, 2, "percentual de multa"),
                [](const Remessa& r) -> Valor { return PercentualMultaNoCampo(*r.titulo, 0); }),
            Vazio(34, 4),
            Por(X(38, 25, "seu número"), [](const Remessa& r) -> Valor { return r.titulo->SeuNumero; }),
            Por(Z(63, 7, "nosso número"), [](const Remessa& r) -> Valor { return r.titulo->NossoNumero(); }),
            Por(X(70, 1, "dígito do nosso número"),
                [](const Remessa& r) -> Valor { return r.banco->CalcularDigitoVerificador(*r.titulo); }),
            Zerado(71, 10),
            Zerado(81, 6),
            Por(V(87, 13, "desconto"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorDesconto); }),
            Vazio(100, 8),
            Por(X(108, 1, "carteira"), [](const Remessa& r) -> Valor { return r.carteira; }),
            Por(N(109, 2, "ocorrência"), [](const Remessa& r) -> Valor { return r.ocorrencia; }),
            Por(X(111, 10, "número do documento"), [](const Remessa& r) -> Valor { return r.titulo->NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Remessa& r) -> Valor { return r.titulo->Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorDocumento); }),
            Zerado(140, 7),
            Vazio(147, 1),
            Por(X(148, 2, "espécie"), [](const Remessa& r) -> Valor { return r.especie; }),
            Const(X(150, 1, "aceite"), QStringLiteral("N")),
            Por(D6(151, "data de emissão"), [](const Remessa& r) -> Valor { return r.titulo->DataDocumento; }),
            Por(N(157, 4, "instruções"), [](const Remessa& r) -> Valor { return r.instrucoes; }),
            Por(V(161, 13, "juros de mora"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorMoraJuros); }),
            Por(D6(174, "data do desconto"),
                [](const Remessa& r) -> Valor {
                   const QDate d = r.titulo->DataDesconto;
                   return d.isValid() && d >= QDate(2000, 1, 1) ? d : QDate();
                }),
            Por(V(180, 13, "valor do desconto"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorDesconto); }),
            Por(V(193, 13, "valor do IOF"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorIOF); }),
            Por(V(206, 13, "valor do abatimento"), [](const Remessa& r) -> Valor { return ReaisNaoNegativos(r.titulo->ValorAbatimento); }),
            Por(X(219, 2, "tipo de inscrição do pagador"),
                [](const Remessa& r) -> Valor {
                   const TVorqPessoa p = r.titulo->Sacado.Pessoa;
                   return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99");
                }),
            Por(Z(221, 14, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(*r.titulo); }),
            Por(X(235, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.NomeSacado; }),
            Por(X(275, 40, "endereço do pagador"),
                [](const Remessa& r) -> Valor { return r.titulo->Sacado.Logradouro + QLatin1Char(' ') + r.titulo->Sacado.Numero; }),
            Por(X(315, 12, "complemento"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Complemento; }),
            Por(X(327, 8, "CEP"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.CEP; }),
            Por(X(335, 15, "cidade"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.Cidade; }),
            Por(X(350, 2, "UF"), [](const Remessa& r) -> Valor { return r.titulo->Sacado.UF; }),
            Por(X(352, 40, "mensagem"),
                [](const Remessa& r) -> Valor {
                   const QStringList& m = r.titulo->Mensagem;
                   return m.isEmpty() ? QString() : LinhasDoTexto(m.first()).first();
                }),
            Const(X(392, 3, "fixo"), QStringLiteral("990")),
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

struct Retorno {
    TVorqBancoNordeste* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};

const RegistroLido<Retorno>& Detalhe400()
{
    static const RegistroLido<Retorno> r(
        "detalhe de retorno", 400,
        {
            Para(X(38, 25, "seu número"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Lido(N(63, 7, "nosso número")),
            Para(X(108, 1, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(N(109, 2, "ocorrência"), [](Retorno& r, const Valor& v) {
                r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v)));
            }),
            Para(D6(111, "data da ocorrência"), [](Retorno& r, const Valor& v) {
                if (Data(v).isValid())
                    r.titulo->DataOcorrencia = Data(v);
            }),
            Para(X(117, 10, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D6(147, "vencimento"), [](Retorno& r, const Valor& v) {
                if (Data(v).isValid())
                    r.titulo->setVencimento(Data(v));
            }),
            Para(V(153, 13, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(V(176, 13, "despesas de cobrança"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Para(V(189, 13, "outras despesas"), [](Retorno& r, const Valor& v) { r.titulo->ValorOutrasDespesas = EmReais(v); }),
            Para(V(215, 13, "IOF"), [](Retorno& r, const Valor& v) { r.titulo->ValorIOF = EmReais(v); }),
            Para(V(228, 13, "abatimento"), [](Retorno& r, const Valor& v) { r.titulo->ValorAbatimento = EmReais(v); }),
            Para(V(241, 13, "desconto"), [](Retorno& r, const Valor& v) { r.titulo->ValorDesconto = EmReais(v); }),
            Para(V(254, 13, "valor recebido"), [](Retorno& r, const Valor& v) { r.titulo->ValorRecebido = EmReais(v); }),
            Para(V(267, 13, "juros de mora"), [](Retorno& r, const Valor& v) { r.titulo->ValorMoraJuros = EmReais(v); }),
            Lido(X(280, 77, "motivos de rejeição")),
        });
    return r;
}
constexpr size_t IndiceNossoNumero = 1;

} // namespace

TVorqBancoNordeste::TVorqBancoNordeste(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 4;
    FDigito = 3;
    FNome = QStringLiteral("Banco do Nordeste");
    FTamanhoMaximoNossoNum = 7;
    FTamanhoAgencia = 4;
    FTamanhoConta = 7;
    FTamanhoCarteira = 1;
}

QString TVorqBancoNordeste::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    FModulo.CalculoPadrao();
    FModulo.MultiplicadorFinal = 8;
    FModulo.Documento = ATitulo.NossoNumero();
    FModulo.Calcular();
    const int r = FModulo.ModuloFinal();
    return r <= 1 ? QStringLiteral("0") : QString::number(11 - r);
}

QString TVorqBancoNordeste::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return banco_nordeste::TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TVorqTipoOcorrencia TVorqBancoNordeste::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return banco_nordeste::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoNordeste::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return banco_nordeste::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoNordeste::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return banco_nordeste::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoNordeste::CarteiraToTipoOperacao(const QString& Carteira)
{
    static const std::pair<const char*, const char*> tabela[] = {
        {"1", "21"}, {"2", "41"}, {"4", "21"}, {"5", "41"}, {"6", "31"}, {"I", "51"},
    };
    for (const auto& [carteira, tipo] : tabela)
        if (Carteira == QLatin1String(carteira))
            return QLatin1String(tipo);
    return Carteira;
}

QString TVorqBancoNordeste::MotivoRejeicaoColuna(int Coluna) { return banco_nordeste::MotivoRejeicaoColuna(Coluna); }

QString TVorqBancoNordeste::CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo)
{
    switch (Tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString TVorqBancoNordeste::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return ATitulo.NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoNordeste::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    const TVorqCedente& c = Boleto().Cedente();
    return c.Agencia() + QStringLiteral(" / ") + c.Conta() + QLatin1Char('-') + NoLugar(c.ContaDigito, 1, "dígito da conta");
}

QString TVorqBancoNordeste::MontarCampoCarteira(const TVorqTitulo& ATitulo)
{
    return CarteiraToTipoOperacao(ATitulo.Carteira());
}

QString TVorqBancoNordeste::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    const QString corpo = QStringLiteral("0049") + FatorVencimento(ATitulo.Vencimento()) +
                          QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) + ZerosEsquerda(Digitos(c.Agencia()), 4, "agência") +
                          ZerosEsquerda(Digitos(c.Conta()), 7, "conta") + ZerosEsquerda(c.ContaDigito, 1, "dígito da conta") +
                          NoLugar(ATitulo.NossoNumero(), 7, "nosso número") +
                          CalcularDigitoVerificador(ATitulo) + CarteiraToTipoOperacao(ATitulo.Carteira()) +
                          QStringLiteral("000");
    bool digitos = corpo.size() == 43;
    for (QChar ch : corpo)
        digitos = digitos && zel::texto::EhDigito(ch);
    if (!digitos)
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: carteira, nosso número "
                                         "ou conta fora do formato do banco %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    return corpo.left(4) + DigitoCodigoBarras(corpo) + corpo.mid(4);
}

void TVorqBancoNordeste::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    ARemessa.append(Header400().Escrever(r));
}

void TVorqBancoNordeste::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    r.banco = this;
    r.ocorrencia = CodigoOcorrenciaRemessa(ATitulo.OcorrenciaOriginal.Tipo);

    const TVorqCedente& c = r.boleto->Cedente();
    const bool bancoEmite = c.ResponEmissao == tbBancoEmite;
    if (c.CaracTitulo == tcSimples)
        r.carteira = bancoEmite ? QStringLiteral("1") : QStringLiteral("4");
    else if (c.CaracTitulo == tcVinculada)
        r.carteira = bancoEmite ? QStringLiteral("2") : QStringLiteral("5");
    else
        r.carteira = QStringLiteral("I");

    const QString especie = ATitulo.EspecieDoc.trimmed();
    static const std::pair<const char*, const char*> especies[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
    };
    r.especie = especie;
    for (const auto& [sigla, codigo] : especies)
        if (especie == QLatin1String(sigla))
            r.especie = QLatin1String(codigo);

    const QDate venc = ATitulo.Vencimento();
    const QDate protesto = ATitulo.DataProtesto();
    if (protesto.isValid() && venc.isValid() && protesto > venc) {
        const qint64 dias = venc.daysTo(protesto);
        // Two positions: a longer term would be cut into another one.
        if (dias > 99)
            throw EVorqBoleto(QStringLiteral("Título %1: o Banco do Nordeste aceita no máximo 99 dias de protesto "
                                             "(informado: %2).")
                                  .arg(ATitulo.NumeroDocumento.trimmed())
                                  .arg(dias));
        r.instrucoes = QStringLiteral("06") + QStringLiteral("%1").arg(dias, 2, 10, QLatin1Char('0'));
    } else if (r.ocorrencia == QLatin1String("31")) {
        r.instrucoes = QStringLiteral("9999");
    } else {
        r.instrucoes = ZerosEsquerda(ATitulo.Instrucao1.trimmed(), 2, "instrução 1") +
                       ZerosEsquerda(ATitulo.Instrucao2.trimmed(), 2, "instrução 2");
    }
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Transacao400().Escrever(r));
}

void TVorqBancoNordeste::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Remessa r;
    r.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer400().Escrever(r));
}

void TVorqBancoNordeste::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& l1 = ARetorno.value(0);
    if (CodigoOu(LerTexto(l1, 1, 77, 3, "número do banco"), -1) != FNumero)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString nome = LerTexto(l1, 1, 47, 30, "nome da empresa").trimmed();
    const QString agencia = LerTexto(l1, 1, 27, FTamanhoAgencia, "agência").trimmed();
    const QString conta = LerTexto(l1, 1, 33, FTamanhoConta, "conta").trimmed();
    const QString contaDigito = LerTexto(l1, 1, 40, 1, "dígito da conta");
    const int numeroArquivo = CodigoOu(LerTexto(l1, 1, 109, 5, "número do arquivo"));
    QDate dataArquivo, dataCredito;
    if (LerTexto(l1, 1, 95, 2) != QLatin1String("00"))
        dataArquivo = Data(LerCampo(l1, 1, D6(95, "data de gravação")));
    if (LerTexto(l1, 1, 120, 2) != QLatin1String("00"))
        dataCredito = Data(LerCampo(l1, 1, D6(120, "data do crédito")));

    const QString& l2 = ARetorno.value(1);
    const int tipoInscricao = CodigoOu(LerTexto(l2, 2, 2, 2, "tipo de inscrição"));
    const TVorqPessoa tipo = tipoInscricao == 1 || tipoInscricao == 11   ? pFisica
                             : tipoInscricao == 2 || tipoInscricao == 14 ? pJuridica
                                                                         : pOutras;
    TVorqCedente& c = b.Cedente();
    const QString documento = InscricaoDoRetorno(LerTexto(l2, 2, 4, 14, "inscrição"), tipo, c.CNPJCPF());
    if (!b.LeCedenteRetorno) {
        if (documento != InscricaoSemMarcas(c.CNPJCPF()))
            throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        if (agencia != Digitos(c.Agencia()) || conta != Digitos(c.Conta()))
            throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }

    // Every detail is read and checked before anything changes; so is the credit date a paid
    // title carries where the others carry rejection flags.
    const auto& detalhe = Detalhe400();
    struct Lido {
        int linha;
        std::vector<Valor> valores;
        QDate credito;
    };
    std::vector<Lido> detalhes;
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (!l.startsWith(QLatin1Char('1')))
            continue;
        Lido d{i, detalhe.Valores(l, i + 1), QDate()};
        if (CodOcorrenciaToTipo(CodigoOu(l.mid(108, 2))) == toRetornoLiquidado && ComoInteiro(l.mid(295, 6)) != 0)
            d.credito = Data(LerCampo(l, i + 1, D6(296, "data do crédito")));
        detalhes.push_back(std::move(d));
    }

    b.NumeroArquivo = numeroArquivo;
    if (dataArquivo.isValid())
        b.DataArquivo = dataArquivo;
    if (dataCredito.isValid())
        b.DataCreditoLanc = dataCredito;
    if (tipo != pOutras)
        c.setTipoInscricao(tipo);
    c.Nome = nome;
    // The file's document, whole: InscricaoDoRetorno has refused one whose check digits fail.
    c.setCNPJCPF(documento);
    c.setAgencia(agencia);
    c.AgenciaDigito = QStringLiteral("0");
    c.setConta(conta);
    c.ContaDigito = contaDigito;

    b.ListadeBoletos().Clear();
    for (const auto& d : detalhes) {
        Retorno ctx{this, &b.CriarTituloNaLista()};
        detalhe.Aplicar(d.valores, ctx);
        TVorqTitulo& t = *ctx.titulo;
        t.setNossoNumero(QString::number(Inteiro(d.valores[IndiceNossoNumero])));
        const bool liquidado = t.OcorrenciaOriginal.Tipo == toRetornoLiquidado;
        const QString flags = Texto(d.valores.back());
        for (int k = 0; k < flags.size(); ++k) {
            const int coluna = 280 + k;
            if (flags[k] != QLatin1Char('1') || (liquidado && coluna >= 296 && coluna <= 301))
                continue;
            t.DescricaoMotivoRejeicaoComando.append(MotivoRejeicaoColuna(coluna));
        }
        if (d.credito.isValid())
            t.DataCredito = d.credito;
    }
}

} // namespace vorq
