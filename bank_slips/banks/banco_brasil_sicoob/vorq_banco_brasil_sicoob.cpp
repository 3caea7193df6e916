#include "bank_slips/banks/banco_brasil_sicoob/vorq_banco_brasil_sicoob.h"

#include "bank_slips/banks/banco_brasil_sicoob/banco_brasil_sicoob_tabelas.h"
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

namespace tabelas = banco_brasil_sicoob;

namespace {

// ---- remittance ---------------------------------------------------------------------------

struct Remessa {
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    qint64 numeroRemessa = 0;
    QDate hoje;
    qint64 sequencia = 0;
    QString nossoNumeroConvenio, instrucao, especie, codigoCobranca, diasProtesto;
    qint64 valorCobranca = 0;
    qint64 registros = 0, totalCentavos = 0;
};

const TVorqCedente& Ced(const Remessa& r) { return r.boleto->Cedente(); }
const TVorqTitulo& Tit(const Remessa& r) { return *r.titulo; }

const Registro<Remessa>& Header()
{
    static const Registro<Remessa> r(
        "header de arquivo", 240,
        {
            Const(N(1, 3, "banco correspondente"), QStringLiteral("756")),
            Zerado(4, 4),
            Const(X(8, 1, "tipo de registro"), QStringLiteral("1")),
            Const(X(9, 1, "operação"), QStringLiteral("R")),
            Zerado(10, 7),
            Vazio(17, 2),
            // Four digits: a branch of another length would move every later field.
            Por(N(19, 4, "agência"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Agencia()); }),
            Por(Z(23, 7, "código de transmissão"), [](const Remessa& r) -> Valor { return Ced(r).CodigoTransmissao; }),
            Por(Z(30, 11, "conta e dígito"), [](const Remessa& r) -> Valor { return Digitos(Ced(r).Conta()) + Ced(r).ContaDigito; }),
            Vazio(41, 30),
            Por(X(71, 30, "nome do beneficiário"),
                [](const Remessa& r) -> Valor { return VorqUtil::RemoverAcentos(Ced(r).Nome).toUpper(); }),
            Vazio(101, 80),
            Por(N(181, 8, "número da remessa"), [](const Remessa& r) -> Valor { return r.numeroRemessa; }),
            Por(D8(189, "data de geração"), [](const Remessa& r) -> Valor { return r.hoje; }),
            Zerado(197, 11),
            Vazio(208, 33),
        });
    return r;
}

const Registro<Remessa>& SegmentoP()
{
    static const Registro<Remessa> r(
        "segmento P", 240,
        {
            Const(X(1, 8, "controle"), QStringLiteral("00000003")),
            Por(N(9, 5, "sequência"), [](const Remessa& r) -> Valor { return r.sequencia; }),
            Const(X(14, 1, "segmento"), QStringLiteral("P")),
            Vazio(15, 1),
            Por(X(16, 2, "instrução"), [](const Remessa& r) -> Valor { return r.instrucao; }),
            Vazio(18, 23),
            Por(X(41, 17, "nosso número"), [](const Remessa& r) -> Valor { return r.nossoNumeroConvenio; }),
            Const(X(58, 1, "carteira"), QStringLiteral("9")),
            Por(X(59, 2, "espécie"), [](const Remessa& r) -> Valor { return r.especie; }),
            Const(X(61, 1, "fixo"), QStringLiteral("2")),
            Vazio(62, 1),
            Por(XEsquerda(63, 15, "seu número"), [](const Remessa& r) -> Valor { return Tit(r).SeuNumero; }),
            Por(D8(78, "vencimento"), [](const Remessa& r) -> Valor { return Tit(r).Vencimento(); }),
            Por(V(86, 15, "valor do título"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorDocumento); }),
            Zerado(101, 6),
            Por(X(107, 1, "aceite"),
                [](const Remessa& r) -> Valor { return QString(Tit(r).Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N")); }),
            Vazio(108, 2),
            Por(D8(110, "data de processamento"), [](const Remessa& r) -> Valor { return Tit(r).DataProcessamento.date(); }),
            Por(X(118, 1, "código de cobrança"), [](const Remessa& r) -> Valor { return r.codigoCobranca; }),
            Por(N(119, 15, "multa ou juros"), [](const Remessa& r) -> Valor { return r.valorCobranca; }),
            Zerado(134, 9),
            Por(D8(143, "data do desconto"),
                [](const Remessa& r) -> Valor { return Tit(r).ValorDesconto > 0 ? Tit(r).DataDesconto : QDate(); }),
            Por(V(151, 15, "desconto"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorDesconto); }),
            Vazio(166, 15),
            Por(V(181, 15, "abatimento"), [](const Remessa& r) -> Valor { return Reais(Tit(r).ValorAbatimento); }),
            Por(XEsquerda(196, 25, "número do documento"), [](const Remessa& r) -> Valor { return Tit(r).NumeroDocumento; }),
            Por(X(221, 1, "código de protesto"),
                [](const Remessa& r) -> Valor { return QString(r.diasProtesto != QLatin1String("00") ? QStringLiteral("1") : QStringLiteral("0")); }),
            Por(N(222, 2, "dias de protesto"), [](const Remessa& r) -> Valor { return r.diasProtesto; }),
            Zerado(224, 4),
            Const(N(228, 2, "moeda"), QStringLiteral("09")),
            Zerado(230, 10),
            Zerado(240, 1),
        });
    return r;
}

QString Pessoa2(TVorqPessoa p, bool tresTipos)
{
    if (p == pFisica)
        return QStringLiteral("01");
    if (p == pJuridica || !tresTipos)
        return QStringLiteral("02");
    return QStringLiteral("09");
}

const Registro<Remessa>& SegmentoQ()
{
    static const Registro<Remessa> r(
        "segmento Q", 240,
        {
            Const(X(1, 8, "controle"), QStringLiteral("00000003")),
            Por(N(9, 5, "sequência"), [](const Remessa& r) -> Valor { return r.sequencia; }),
            Const(X(14, 1, "segmento"), QStringLiteral("Q")),
            Vazio(15, 1),
            Por(X(16, 2, "instrução"), [](const Remessa& r) -> Valor { return r.instrucao; }),
            Por(X(18, 2, "tipo de inscrição do pagador"), [](const Remessa& r) -> Valor { return Pessoa2(Tit(r).Sacado.Pessoa, false); }),
            Por(Z(20, 14, "inscrição do pagador"), [](const Remessa& r) -> Valor { return InscricaoDoSacado(Tit(r)); }),
            Por(XEsquerda(34, 40, "nome do pagador"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.NomeSacado; }),
            Por(XEsquerda(74, 40, "endereço do pagador"),
                [](const Remessa& r) -> Valor {
                   const TVorqSacado& s = Tit(r).Sacado;
                   QString e = s.Logradouro + QStringLiteral(", ") + s.Numero;
                   if (!s.Complemento.isEmpty())
                       e += QStringLiteral(", ") + s.Complemento;
                   return e;
                }),
            Por(XEsquerda(114, 15, "bairro"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.Bairro; }),
            Por(Z(129, 8, "CEP"), [](const Remessa& r) -> Valor { return Digitos(Tit(r).Sacado.CEP); }),
            Por(XEsquerda(137, 15, "cidade"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.Cidade; }),
            Por(XEsquerda(152, 2, "UF"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.UF; }),
            Por(X(154, 2, "tipo de inscrição do avalista"),
                [](const Remessa& r) -> Valor { return Pessoa2(Tit(r).Sacado.SacadoAvalista.Pessoa, true); }),
            // A document number is zero-filled on the left, as every number of the layout.
            Por(Z(156, 14, "inscrição do avalista"),
                [](const Remessa& r) -> Valor { return InscricaoDoAvalista(Tit(r)); }),
            Por(X(170, 40, "nome do avalista"), [](const Remessa& r) -> Valor { return Tit(r).Sacado.SacadoAvalista.NomeAvalista; }),
            Vazio(210, 31),
        });
    return r;
}

const Registro<Remessa>& Trailer()
{
    static const Registro<Remessa> r(
        "trailer de arquivo", 240,
        {
            Const(X(1, 8, "controle"), QStringLiteral("00000005")),
            Vazio(9, 9),
            Por(N(18, 6, "registros"), [](const Remessa& r) -> Valor { return r.registros; }),
            Por(N(24, 17, "valor total"), [](const Remessa& r) -> Valor { return r.totalCentavos; }),
            Zerado(41, 6),
            Vazio(47, 194),
        });
    return r;
}

// ---- return -------------------------------------------------------------------------------

struct Retorno {
    TVorqBancoBrasilSICOOB* banco = nullptr;
    TVorqTitulo* titulo = nullptr;
};

const RegistroLido<Retorno>& SegmentoT()
{
    static const RegistroLido<Retorno> r(
        "segmento T", 240,
        {
            Para(N(16, 2, "código de movimento"),
                 [](Retorno& r, const Valor& v) { r.titulo->OcorrenciaOriginal.Tipo = r.banco->CodOcorrenciaToTipo(int(Inteiro(v))); }),
            Para(X(38, 20, "nosso número"), [](Retorno& r, const Valor& v) { r.titulo->setNossoNumero(Texto(v)); }),
            Para(X(58, 2, "carteira"), [](Retorno& r, const Valor& v) { r.titulo->setCarteira(Texto(v)); }),
            Para(X(60, 15, "número do documento"), [](Retorno& r, const Valor& v) { r.titulo->NumeroDocumento = Texto(v); }),
            Para(D8(75, "vencimento"),
                 [](Retorno& r, const Valor& v) {
                     if (Data(v).isValid())
                         r.titulo->setVencimento(Data(v));
                 }),
            Para(V(83, 15, "valor do título"), [](Retorno& r, const Valor& v) { r.titulo->ValorDocumento = EmReais(v); }),
            Para(X(106, 25, "seu número"), [](Retorno& r, const Valor& v) { r.titulo->SeuNumero = Texto(v); }),
            Para(V(200, 15, "tarifa"), [](Retorno& r, const Valor& v) { r.titulo->ValorDespesaCobranca = EmReais(v); }),
            Lido(X(215, 10, "motivos")),
        });
    return r;
}

} // namespace

TVorqBancoBrasilSICOOB::TVorqBancoBrasilSICOOB(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FNumero = 1;
    FDigito = 9;
    FNome = QStringLiteral("Banco do Brasil");
    FTamanhoMaximoNossoNum = 7;
    FTamanhoConta = 8;
    FTamanhoAgencia = 4;
    FTamanhoCarteira = 2;
    FNumeroCorrespondente = 756;
}

QString TVorqBancoBrasilSICOOB::MontarNossoNumeroConvenio(const TVorqTitulo& ATitulo) const
{
    return ZerosEsquerda(Boleto().Cedente().Convenio, 10, "convênio") + ATitulo.NossoNumero();
}

QString TVorqBancoBrasilSICOOB::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    FModulo.CalculoPadrao();
    FModulo.MultIni() = 9;
    FModulo.MultFim() = 2;
    FModulo.Documento = MontarNossoNumeroConvenio(ATitulo);
    FModulo.Calcular();
    const int r = FModulo.ModuloFinal();
    return r == 10 ? QStringLiteral("0") : QString::number(r);
}

QString TVorqBancoBrasilSICOOB::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    // A code the bank's table does not know must not read as a confirmed entry (the "02" the
    // reverse table gives it).
    if (TipoOcorrencia == toRetornoOutrasOcorrencias)
        return {};
    return tabelas::DescricaoCodigo(TipoOCorrenciaToCod(TipoOcorrencia));
}

TVorqTipoOcorrencia TVorqBancoBrasilSICOOB::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return tabelas::CodOcorrenciaToTipo(CodOcorrencia);
}

QString TVorqBancoBrasilSICOOB::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return tabelas::TipoOCorrenciaToCod(TipoOcorrencia);
}

QString TVorqBancoBrasilSICOOB::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return tabelas::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString TVorqBancoBrasilSICOOB::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = Boleto().Cedente();
    const qint64 cents = CentavosCodigoBarras(ATitulo);
    QString carteira = ATitulo.Carteira();
    if (carteira.size() < FTamanhoCarteira)
        carteira += QString(FTamanhoCarteira - carteira.size(), QLatin1Char('0'));
    const QString semDigito = QStringLiteral("%1").arg(VorqBanco()->Numero(), 3, 10, QLatin1Char('0')) + QLatin1Char('9') +
                              FatorVencimento(ATitulo.Vencimento()) + QStringLiteral("%1").arg(cents, 10, 10, QLatin1Char('0')) +
                              QStringLiteral("000000") + c.Convenio + ATitulo.NossoNumero() + carteira;
    // Only a ten-digit agreement gives the 44 digits every bank reads.
    bool valido = semDigito.size() == 43;
    for (QChar ch : semDigito)
        valido = valido && zel::texto::EhDigito(ch);
    if (!valido)
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: o convênio deve ter 10 "
                                         "dígitos e o nosso número e a carteira devem ser numéricos.")
                              .arg(ATitulo.NumeroDocumento.trimmed()));
    return semDigito.left(4) + DigitoCodigoBarras(semDigito) + semDigito.mid(4);
}

QString TVorqBancoBrasilSICOOB::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return MontarNossoNumeroConvenio(ATitulo);
}

QString TVorqBancoBrasilSICOOB::MontarCampoCodigoCedente(const TVorqTitulo&)
{
    const TVorqCedente& c = Boleto().Cedente();
    bool ok = false;
    qint64 conta = c.Conta().trimmed().toLongLong(&ok);
    if (!ok)
        conta = 0;
    return c.Agencia() + QLatin1Char('-') + NoLugar(c.AgenciaDigito, 1, "dígito da agência") + QLatin1Char('/') +
           QStringLiteral("%1").arg(conta, 8, 10, QLatin1Char('0')) + QLatin1Char('-') + NoLugar(c.ContaDigito, 1, "dígito da conta");
}

QString TVorqBancoBrasilSICOOB::GerarRegistroHeader240(int NumeroRemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.numeroRemessa = NumeroRemessa;
    r.hoje = QDate::currentDate();
    return Header().Escrever(r);
}

QString TVorqBancoBrasilSICOOB::GerarRegistroTransacao240(const TVorqTitulo& ATitulo)
{
    Remessa r;
    r.boleto = &Boleto();
    r.titulo = &ATitulo;
    const int i = r.boleto->ListadeBoletos().IndexOf(&ATitulo);
    if (i < 0)
        throw EVorqBoleto(QStringLiteral("Título fora da lista de boletos."));
    r.instrucao = tabelas::CodigoInstrucao(ATitulo.OcorrenciaOriginal.Tipo);
    r.especie = tabelas::CodigoEspecie(ATitulo.EspecieDoc);
    r.nossoNumeroConvenio = MontarNossoNumeroConvenio(ATitulo);
    if (ATitulo.PercentualMulta > 0) {
        r.codigoCobranca = QStringLiteral("3");
        r.valorCobranca = Centavos(Reais(ATitulo.PercentualMulta));
    } else if (ATitulo.ValorMoraJuros > 0) {
        r.codigoCobranca = QStringLiteral("2");
        r.valorCobranca = Centavos(Reais(ATitulo.ValorMoraJuros));
    } else {
        r.codigoCobranca = QStringLiteral("1");
    }
    r.diasProtesto = QStringLiteral("00");
    const QDate protesto = ATitulo.DataProtesto();
    if (protesto.isValid() && ATitulo.Vencimento().isValid()) {
        const qint64 dias = ATitulo.Vencimento().daysTo(protesto);
        // Two digits in the layout: a longer term cut to two would be another term.
        if (dias > 99)
            throw EVorqBoleto(QStringLiteral("Título %1: no máximo 99 dias para protesto (informado: %2).")
                                  .arg(ATitulo.NumeroDocumento.trimmed())
                                  .arg(dias));
        if (dias > 0)
            r.diasProtesto = QStringLiteral("%1").arg(dias, 2, 10, QLatin1Char('0'));
    }

    r.sequencia = 2 * i + 1;
    const QString p = SegmentoP().Escrever(r);
    r.sequencia = 2 * i + 2;
    const QString q = SegmentoQ().Escrever(r);
    // The title keeps the code it was sent with.
    const_cast<TVorqTitulo&>(ATitulo).EspecieDoc = r.especie;
    return p + QStringLiteral("\r\n") + q;
}

QString TVorqBancoBrasilSICOOB::GerarRegistroTrailler240(QStringList& ARemessa)
{
    Remessa r;
    r.boleto = &Boleto();
    r.registros = qint64(ARemessa.size()) * 2;
    for (const auto& t : r.boleto->ListadeBoletos())
        r.totalCentavos += Centavos(Reais(t->ValorDocumento));
    return Trailer().Escrever(r);
}

void TVorqBancoBrasilSICOOB::LerRetorno240(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    const QString& header = ARetorno.value(0);
    bool ok = false;
    const int banco = header.left(3).toInt(&ok);
    if (!ok || header.size() < 3 || banco != FNumeroCorrespondente)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não") + QStringLiteral("é um arquivo de retorno do ") + FNome);

    const QDate dataArquivo = Data(LerCampo(header, 1, D8(189, "data do arquivo")));
    const QString numeroArquivo = LerTexto(header, 1, 158, 6, "número do arquivo");
    const QString nome = LerTexto(header, 1, 71, 30, "nome do beneficiário").trimmed();
    const QString segunda = ARetorno.value(1);
    const QString tipoInscricao = LerTexto(segunda, 2, 134, 2, "tipo de inscrição");
    const TVorqPessoa tipo = tipoInscricao.trimmed().toInt() == 1 ? pFisica : pJuridica;

    TVorqCedente& c = b.Cedente();
    const QString documento = InscricaoDoRetorno(LerTexto(segunda, 2, 136, 14, "inscrição do beneficiário"), tipo, c.CNPJCPF());
    if (!b.LeCedenteRetorno && documento != InscricaoSemMarcas(c.CNPJCPF()))
        throw EVorqBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    // The kind first: the number is checked as a CPF or a CNPJ by it.
    c.setTipoInscricao(tipo);
    c.setCNPJCPF(documento);
    c.Nome = nome;
    b.DataArquivo = dataArquivo;
    const int numero = numeroArquivo.toInt(&ok);
    b.NumeroArquivo = ok ? numero : 0;

    b.ListadeBoletos().Clear();
    // The file's nosso números have up to 20 digits; the layout's own size comes back after the
    // file, so slips made later are not padded to the return's width.
    const int tamanhoAnterior = FTamanhoMaximoNossoNum;
    FTamanhoMaximoNossoNum = 20;
    try {
        const auto& t = SegmentoT();
        TVorqTitulo* atual = nullptr;
        for (int i = 1; i + 1 < ARetorno.size(); ++i) {
            const QString& l = ARetorno[i];
            if (l.size() < 14 || l.at(7) != QLatin1Char('3'))
                continue;
            if (l.at(13) == QLatin1Char('T')) {
                const auto valores = t.Valores(l, i + 1);
                Retorno ctx{this, &b.CriarTituloNaLista()};
                t.Aplicar(valores, ctx);
                atual = ctx.titulo;
                const QString motivos = Texto(valores.back());
                for (int k = 0; k < 5; ++k) {
                    const QString par = motivos.mid(k * 2, 2);
                    if (par.trimmed().isEmpty())
                        continue;
                    const int codigo = int(LerInteiro(l, i + 1, 215 + k * 2, 2, "motivo"));
                    atual->MotivoRejeicaoComando.append(par);
                    atual->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(atual->OcorrenciaOriginal.Tipo, codigo));
                }
            } else if (l.at(13) == QLatin1Char('U') && atual) {
                LerSegmentoU240(l, i + 1, *atual);
            }
        }
    } catch (...) {
        FTamanhoMaximoNossoNum = tamanhoAnterior;
        throw;
    }
    FTamanhoMaximoNossoNum = tamanhoAnterior;
}

} // namespace vorq
