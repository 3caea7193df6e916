// Sicredi's CNAB 400 remittance (header, detail with its message and guarantor records,
// trailer) and return reader. The records are declarations on the CNAB record engine.
#include "bank_slips/banks/sicredi/vorq_banco_sicredi.h"

#include "bank_slips/banks/sicredi/sicredi_comum.h"
#include "bank_slips/banks/sicredi/sicredi_tabelas.h"
#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/cnab/inscricao_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"

using namespace zel::cnab;
using namespace zel::cnab::campos;

namespace vorq {

using namespace sicredi;

namespace {

// ---- remittance ---------------------------------------------------------------------------

// What one record is written from: the component, the title and what this bank works out of it.
struct Envio {
    const TVorqBoleto* boleto = nullptr;
    const TVorqTitulo* titulo = nullptr;
    qint64 numeroRemessa = 0;
    qint64 sequencia = 0;
    QDate hoje;
    bool registrada = true; // collection type "A" (registered); "C" otherwise
    QString nn, ocorrencia, emissor, especie, aceite, mora, protesto, tipoPessoa;
    QString parcela, totalParcelas;
    QStringList linhas; // the four message lines of one type-5 record
    QString primeiroRotulo; // "01" or "05"
    bool segundoBloco = false;
    const TVorqCedente& cedente() const { return boleto->Cedente(); }
    const TVorqSacado& sacado() const { return titulo->Sacado; }
    const TVorqSacadoAvalista& avalista() const { return titulo->Sacado.SacadoAvalista; }
};

using CampoE = Campo<Envio>;
CampoE Sequencia()
{
    return Por(N(395, 6, "número sequencial"), [](const Envio& e) -> Valor { return e.sequencia; });
}
// A block whose pieces depend on the collection type, built from fields of the same engine.
QString Pedacos(std::initializer_list<std::pair<Formato, Valor>> pedacos)
{
    QString r;
    for (const auto& [f, v] : pedacos)
        r += FormatarCampo(f, v);
    return r;
}

const Registro<Envio>& Header()
{
    static const Registro<Envio> r(
        "header de remessa", 400,
        {
            Const(X(1, 11, "identificação do arquivo"), QStringLiteral("01REMESSA01")),
            Const(X(12, 15, "serviço"), QStringLiteral("COBRANCA")),
            Por(Z(27, 5, "código do cedente"), [](const Envio& e) -> Valor { return e.cedente().CodigoCedente; }),
            Por(N(32, 14, "CNPJ/CPF do cedente"), [](const Envio& e) -> Valor { return InscricaoDoCedente(e.cedente()); }),
            Vazio(46, 31),
            Const(N(77, 3, "número do banco"), QStringLiteral("748")),
            Const(X(80, 15, "nome do banco"), QStringLiteral("SICREDI")),
            Por(X(95, 8, "data de gravação"), [](const Envio& e) -> Valor { return e.hoje.toString(QStringLiteral("yyyyMMdd")); }),
            Vazio(103, 8),
            Por(N(111, 7, "número da remessa"), [](const Envio& e) -> Valor { return e.numeroRemessa; }),
            Vazio(118, 273),
            Const(X(391, 4, "versão do sistema"), QStringLiteral("2.00")),
            Sequencia(),
        },
        true);
    return r;
}

const Registro<Envio>& Detalhe()
{
    static const Registro<Envio> r(
        "detalhe tipo 1", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("1")),
            Por(X(2, 1, "tipo de cobrança"), [](const Envio& e) -> Valor { return e.registrada ? QStringLiteral("A") : QStringLiteral("C"); }),
            Por(X(3, 1, "tipo de carteira"), [](const Envio& e) -> Valor { return e.registrada ? QStringLiteral("A") : QString(); }),
            Por(X(4, 1, "tipo de impressão"),
                [](const Envio& e) -> Valor { return e.titulo->TipoImpressao == tipCarne ? QStringLiteral("B") : QStringLiteral("A"); }),
            Vazio(5, 12),
            Const(X(17, 1, "tipo de moeda"), QStringLiteral("A")),
            Const(X(18, 1, "tipo de desconto"), QStringLiteral("A")),
            Por(X(19, 1, "tipo de juros"), [](const Envio& e) -> Valor { return e.mora; }),
            Vazio(20, 28),
            Por(N(48, 9, "nosso número"), [](const Envio& e) -> Valor { return e.nn; }),
            Por(X(57, 22, "emissão e parcelas"),
                [](const Envio& e) -> Valor {
                   const QString imprime = e.emissor == QLatin1String("A") ? QStringLiteral("S") : QStringLiteral("N");
                   if (e.registrada)
                       return Pedacos({{X(57, 6), QString()},
                                       {X(63, 8), e.hoje.toString(QStringLiteral("yyyyMMdd"))},
                                       {X(71, 1), QString()},
                                       {X(72, 1), imprime},
                                       {X(73, 1), QString()},
                                       {X(74, 1), e.emissor},
                                       {X(75, 2), e.parcela},
                                       {X(77, 2), e.totalParcelas}});
                   return Pedacos({{X(57, 1), QString()},
                                   {X(58, 1), QStringLiteral("B")},
                                   {X(59, 13), QString()},
                                   {X(72, 1), imprime},
                                   {X(73, 2), QString()},
                                   {X(75, 2), e.parcela},
                                   {X(77, 2), e.totalParcelas}});
                }),
            Vazio(79, 4),
            Por(V(83, 10, "desconto por dia de antecipação"),
                [](const Envio& e) -> Valor { return Reais(e.titulo->ValorDescontoAntDia); }),
            Por(V(93, 4, "percentual de multa"), [](const Envio& e) -> Valor { return Reais(e.titulo->PercentualMulta); }),
            Vazio(97, 12),
            Por(N(109, 2, "instrução"), [](const Envio& e) -> Valor { return e.ocorrencia; }),
            Por(X(111, 10, "seu número"), [](const Envio& e) -> Valor { return e.titulo->NumeroDocumento; }),
            Por(D6(121, "vencimento"), [](const Envio& e) -> Valor { return e.titulo->Vencimento(); }),
            Por(V(127, 13, "valor do título"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorDocumento); }),
            Vazio(140, 9),
            Por(X(149, 1, "espécie do documento"), [](const Envio& e) -> Valor { return e.especie; }),
            Por(X(150, 1, "aceite"), [](const Envio& e) -> Valor { return e.registrada ? e.aceite : QString(); }),
            Por(D6(151, "data de emissão"), [](const Envio& e) -> Valor { return e.titulo->DataDocumento; }),
            Por(X(157, 4, "instrução de protesto"), [](const Envio& e) -> Valor { return e.registrada ? e.protesto : QString(); }),
            Por(V(161, 13, "juros por dia"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorMoraJuros); }),
            Por(D6(174, "data limite do desconto"),
                [](const Envio& e) -> Valor {
                   const QDate d = e.titulo->DataDesconto;
                   return d.isValid() && d >= QDate(2000, 1, 1) ? d : QDate();
                }),
            Por(V(180, 13, "valor do desconto"), [](const Envio& e) -> Valor { return Reais(e.titulo->ValorDesconto); }),
            Zerado(193, 13),
            Por(V(206, 13, "valor do abatimento"),
                [](const Envio& e) -> Valor { return Reais(e.registrada ? e.titulo->ValorAbatimento : 0.0); }),
            Por(X(219, 1, "tipo de pessoa do sacado"), [](const Envio& e) -> Valor { return e.tipoPessoa; }),
            Por(X(220, 1, "zero"), [](const Envio& e) -> Valor { return e.registrada ? QStringLiteral("0") : QString(); }),
            Por(N(221, 14, "CNPJ/CPF do sacado"), [](const Envio& e) -> Valor { return InscricaoDoSacado(*e.titulo); }),
            Por(X(235, 40, "nome do sacado"), [](const Envio& e) -> Valor { return Simples(e.sacado().NomeSacado); }),
            Por(X(275, 40, "endereço do sacado"),
                [](const Envio& e) -> Valor {
                   const TVorqSacado& s = e.sacado();
                   QString endereco = s.Logradouro + QLatin1Char(',') + s.Numero + QLatin1Char(',') + s.Bairro;
                   if (e.registrada)
                       endereco += QLatin1Char(',') + s.Cidade + QLatin1Char(',') + s.UF;
                   return Simples(endereco);
                }),
            Zerado(315, 5),
            Zerado(320, 6),
            Vazio(326, 1),
            Por(X(327, 8, "CEP do sacado"), [](const Envio& e) -> Valor { return Digitos(e.sacado().CEP); }),
            Por(X(335, 60, "sacador avalista ou praça"),
                [](const Envio& e) -> Valor {
                   const TVorqSacado& s = e.sacado();
                   if (e.registrada) {
                       // A document is written as its digits, zero-filled on the left.
                       const QString doc = InscricaoDoAvalista(*e.titulo);
                       return Pedacos({{N(335, 5), QString()},
                                       {X(340, 14), doc.isEmpty() ? QString() : ZerosEsquerda(doc, 14, "CNPJ/CPF do sacador")},
                                       {X(354, 41), Simples(s.Avalista())}});
                   }
                   return Pedacos({{X(335, 25), Simples(s.Cidade)},
                                   {X(360, 2), s.UF},
                                   {N(362, 5), QString()},
                                   {X(367, 28), QString()}});
                }),
            Sequencia(),
        },
        true);
    return r;
}

QString LinhaMensagem(const Envio& e, int i) { return e.linhas.value(i); }
QString Rotulo(const Envio& e, int i)
{
    return QStringLiteral("%1").arg(e.primeiroRotulo.toInt() + i, 2, 10, QLatin1Char('0'));
}

const Registro<Envio>& Mensagem()
{
    static const Registro<Envio> r(
        "mensagem tipo 5", 400,
        {
            Const(X(1, 2, "tipo de registro"), QStringLiteral("5E")),
            Por(Z(3, 5, "código do cedente"), [](const Envio& e) -> Valor { return e.cedente().CodigoCedente; }),
            Por(X(8, 10, "identificação do título"),
                [](const Envio& e) -> Valor { return e.registrada ? e.titulo->NumeroDocumento : ZerosEsquerda(e.nn, 10, "nosso número"); }),
            Vazio(18, 1),
            Por(X(19, 1, "tipo de cobrança"),
                [](const Envio& e) -> Valor {
                   return e.segundoBloco || e.registrada ? QStringLiteral("A") : QStringLiteral("C");
                }),
            Por(X(20, 2, "número da linha 1"), [](const Envio& e) -> Valor { return Rotulo(e, 0); }),
            Por(X(22, 80, "linha 1"), [](const Envio& e) -> Valor { return LinhaMensagem(e, 0); }),
            Por(X(102, 2, "número da linha 2"), [](const Envio& e) -> Valor { return Rotulo(e, 1); }),
            Por(X(104, 80, "linha 2"), [](const Envio& e) -> Valor { return LinhaMensagem(e, 1); }),
            Por(X(184, 2, "número da linha 3"), [](const Envio& e) -> Valor { return Rotulo(e, 2); }),
            Por(X(186, 80, "linha 3"), [](const Envio& e) -> Valor { return LinhaMensagem(e, 2); }),
            Por(X(266, 2, "número da linha 4"), [](const Envio& e) -> Valor { return Rotulo(e, 3); }),
            Por(X(268, 80, "linha 4"), [](const Envio& e) -> Valor { return LinhaMensagem(e, 3); }),
            Vazio(348, 47),
            Sequencia(),
        },
        true);
    return r;
}

const Registro<Envio>& Avalista()
{
    static const Registro<Envio> r(
        "sacador avalista tipo 6", 400,
        {
            Const(X(1, 1, "tipo de registro"), QStringLiteral("6")),
            Por(Formato{"nosso número", 2, 15, Tipo::X, Lado::Esquerda, QLatin1Char(' ')},
                [](const Envio& e) -> Valor { return e.nn; }),
            Por(X(17, 10, "seu número"), [](const Envio& e) -> Valor { return e.titulo->NumeroDocumento; }),
            Zerado(27, 5),
            Por(N(32, 14, "CNPJ/CPF do sacador avalista"), [](const Envio& e) -> Valor { return InscricaoDoAvalista(*e.titulo); }),
            Por(X(46, 41, "nome do sacador avalista"), [](const Envio& e) -> Valor { return Simples(e.avalista().NomeAvalista); }),
            Por(X(87, 45, "endereço do sacador avalista"),
                [](const Envio& e) -> Valor {
                   const TVorqSacadoAvalista& a = e.avalista();
                   return Simples(a.Logradouro + QLatin1Char(',') + a.Numero + QLatin1Char(',') + a.Bairro +
                                  QLatin1Char(',') + a.Complemento);
                }),
            Por(X(132, 20, "cidade do sacador avalista"), [](const Envio& e) -> Valor { return Simples(e.avalista().Cidade); }),
            Por(X(152, 8, "CEP do sacador avalista"), [](const Envio& e) -> Valor { return Digitos(e.avalista().CEP); }),
            Por(X(160, 2, "UF do sacador avalista"), [](const Envio& e) -> Valor { return e.avalista().UF; }),
            Vazio(162, 233),
            Sequencia(),
        },
        true);
    return r;
}

const Registro<Envio>& Trailer()
{
    static const Registro<Envio> r(
        "trailer de remessa", 400,
        {
            Const(X(1, 5, "identificação"), QStringLiteral("91748")),
            Por(Z(6, 5, "código do cedente"), [](const Envio& e) -> Valor { return e.cedente().CodigoCedente; }),
            Vazio(11, 384),
            Sequencia(),
        },
        true);
    return r;
}

QString CodigoInstrucao(TVorqTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString LetraEspecie(const QString& especieDoc)
{
    static const std::pair<const char*, const char*> tabela[] = {
        {"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"},
        {"RC", "G"}, {"LC", "H"}, {"ND", "I"}, {"DSI", "J"}, {"OS", "K"},
    };
    for (const auto& [especie, letra] : tabela)
        if (especieDoc == QLatin1String(especie))
            return QLatin1String(letra);
    return QStringLiteral("A");
}

// ---- return -------------------------------------------------------------------------------

// One title line, read and checked whole before a title is created.
struct Lido {
    QString carteira, nossoNumero, seuNumero, especie, respostaProtesto, motivos;
    int ocorrencia = 0;
    QDate dataOcorrencia, vencimento, dataCredito;
    double valor = 0, despesaCobranca = 0, outrasDespesas = 0, abatimento = 0, desconto = 0, recebido = 0,
           mora = 0, outrosCreditos = 0;
};

// An amount field: blank counts as zero; anything else must be digits (checked by the engine).
Formato Quantia(int posicao, const char* nome) { return X(posicao, 13, nome); }
double EmReais(const Valor& v, const Formato& f, int numeroLinha, const QString& linha)
{
    if (Texto(v).trimmed().isEmpty())
        return 0;
    Formato comoValor = f;
    comoValor.tipo = Tipo::V;
    return zel::cnab::Quantia(LerCampo(linha, numeroLinha, comoValor)).ParaDouble();
}

// A date written year first (YYYYMMDD): blank or zeros is no date; anything else must be a day.
QDate DataAnoPrimeiro(const QString& linha, int numeroLinha, int posicao, const char* nome)
{
    const QString t = LerTexto(linha, numeroLinha, posicao, 8, nome);
    bool vazio = true;
    for (QChar c : t)
        vazio = vazio && (c == QLatin1Char('0') || c == QLatin1Char(' '));
    if (vazio)
        return {};
    const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        throw ErroCnab(QStringLiteral("Linha %1, campo %2 (posições %3 a %4): \"%5\" não é uma data.")
                           .arg(numeroLinha)
                           .arg(QString::fromUtf8(nome))
                           .arg(posicao)
                           .arg(posicao + 7)
                           .arg(t));
    return d;
}

// Reads a line's fields into a Lido; the amounts need the line itself for their check.
void LerTitulo(const QString& linha, int numeroLinha, Lido& d)
{
    static const RegistroLido<Lido> comum(
        "detalhe de retorno", 400,
        {
            Para(X(14, 1, "carteira"), [](Lido& d, const Valor& v) { d.carteira = Texto(v); }),
            Para(N(109, 2, "ocorrência"), [](Lido& d, const Valor& v) { d.ocorrencia = int(Inteiro(v)); }),
            Para(D6(111, "data da ocorrência"), [](Lido& d, const Valor& v) { d.dataOcorrencia = Data(v); }),
            Para(X(117, 10, "seu número"), [](Lido& d, const Valor& v) { d.seuNumero = Texto(v); }),
            Para(X(295, 1, "instrução de protesto"), [](Lido& d, const Valor& v) { d.respostaProtesto = Texto(v); }),
            Para(X(319, 10, "motivos"), [](Lido& d, const Valor& v) { d.motivos = Texto(v); }),
        });
    comum.Ler(linha, numeroLinha, d);
    const bool completa = d.carteira == QLatin1String("1") || d.carteira == QLatin1String("A");
    if (completa) {
        static const RegistroLido<Lido> extra(
            "detalhe de retorno", 400,
            {
                Para(X(48, 15, "nosso número"), [](Lido& d, const Valor& v) { d.nossoNumero = Texto(v); }),
                Para(D6(147, "vencimento"), [](Lido& d, const Valor& v) { d.vencimento = Data(v); }),
                Para(X(175, 1, "espécie"), [](Lido& d, const Valor& v) { d.especie = Texto(v); }),
            });
        extra.Ler(linha, numeroLinha, d);
    } else {
        d.nossoNumero = LerTexto(linha, numeroLinha, 48, 9, "nosso número");
    }
    struct Montante {
        int posicao;
        const char* nome;
        double Lido::*destino;
        bool soCompleta;
    };
    static const Montante montantes[] = {
        {153, "valor do título", &Lido::valor, false},
        {176, "despesas de cobrança", &Lido::despesaCobranca, true},
        {189, "outras despesas", &Lido::outrasDespesas, true},
        {228, "abatimento", &Lido::abatimento, false},
        {241, "desconto", &Lido::desconto, false},
        {254, "valor recebido", &Lido::recebido, false},
        {267, "juros de mora", &Lido::mora, false},
        {280, "outros créditos", &Lido::outrosCreditos, false},
    };
    for (const auto& m : montantes) {
        if (m.soCompleta && !completa)
            continue;
        const Formato f = Quantia(m.posicao, m.nome);
        d.*m.destino = EmReais(LerCampo(linha, numeroLinha, f), f, numeroLinha, linha);
    }
    d.dataCredito = DataAnoPrimeiro(linha, numeroLinha, 329, "data do crédito");
}

QString EspecieDeRetorno(const QString& letra, const QString& atual)
{
    if (letra.trimmed().isEmpty() || letra == QLatin1String("K"))
        return QStringLiteral("OS");
    static const std::pair<const char*, const char*> tabela[] = {
        {"A", "DMI"}, {"B", "DR"}, {"C", "NP"}, {"D", "NR"}, {"E", "NS"},
        {"G", "RC"}, {"H", "LC"}, {"I", "ND"}, {"J", "DSI"},
    };
    for (const auto& [l, especie] : tabela)
        if (letra == QLatin1String(l))
            return QLatin1String(especie);
    return atual;
}

} // namespace

void TVorqBancoSicredi::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    e.numeroRemessa = NumeroRemessa;
    e.sequencia = ARemessa.size() + 1;
    e.hoje = QDate::currentDate();
    ARemessa.append(Header().Escrever(e));
}

void TVorqBancoSicredi::GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    e.titulo = &ATitulo;
    e.hoje = QDate::currentDate();
    const TVorqCedente& c = CedenteDo(ATitulo, *e.boleto);
    e.nn = NossoNumeroCompleto(ATitulo);
    e.ocorrencia = CodigoInstrucao(ATitulo.OcorrenciaOriginal.Tipo);
    e.emissor = c.ResponEmissao != tbCliEmite || ATitulo.CarteiraEnvio == tceBanco ? QStringLiteral("A")
                                                                                  : QStringLiteral("B");
    // Positions 93-96 carry a percentage only: an amount written there would be read as percent.
    if (ATitulo.MultaValorFixo && ATitulo.PercentualMulta > 0)
        throw EVorqBoleto(QStringLiteral("Título %1: o %2 aceita multa apenas em percentual.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    const QDate venc = ATitulo.Vencimento();
    const QDate protesto = ATitulo.DataProtesto();
    e.protesto = QStringLiteral("0000");
    if (venc.isValid() && protesto.isValid() && protesto >= venc.addDays(3)) {
        const qint64 dias = venc.daysTo(protesto);
        ChecarDiasProtesto(ATitulo, dias, FNome);
        e.protesto = QStringLiteral("06%1").arg(dias, 2, 10, QLatin1Char('0'));
    }
    e.tipoPessoa = InscricaoDoSacado(ATitulo).size() <= 11 ? QStringLiteral("1") : QStringLiteral("2");
    e.especie = LetraEspecie(ATitulo.EspecieDoc);
    e.aceite = ATitulo.Aceite == atSim ? QStringLiteral("S") : QStringLiteral("N");
    const QString modalidade = c.Modalidade.trimmed();
    bool ok = false;
    const int tipoCobranca = modalidade.toInt(&ok);
    e.registrada = !ok || tipoCobranca == 1;
    // The bank knows interest types "A" and "B" only; any other is sent as "A".
    const QString mora = ATitulo.CodigoMora().trimmed();
    e.mora = mora == QLatin1String("A") || mora == QLatin1String("B") ? mora : QStringLiteral("A");
    const bool carne = ATitulo.TipoImpressao == tipCarne;
    auto parcela = [carne](int n) {
        return carne && n > 0 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QStringLiteral("  ");
    };
    e.parcela = parcela(ATitulo.Parcela());
    e.totalParcelas = parcela(ATitulo.TotalParcelas());

    // Every record first, then the lines: a title is written whole or not at all.
    QStringList novas;
    e.sequencia = ARemessa.size() + 1;
    novas << Detalhe().Escrever(e);
    const QStringList& info = ATitulo.Informativo;
    for (int bloco = 0; bloco < 2 && info.size() > bloco * 4; ++bloco) {
        e.linhas = info.mid(bloco * 4, 4);
        e.primeiroRotulo = bloco == 0 ? QStringLiteral("01") : QStringLiteral("05");
        e.segundoBloco = bloco == 1;
        e.sequencia = ARemessa.size() + novas.size() + 1;
        novas << Mensagem().Escrever(e);
    }
    const TVorqSacadoAvalista& a = ATitulo.Sacado.SacadoAvalista;
    const bool comAvalista = !a.NomeAvalista.trimmed().isEmpty() && !a.CNPJCPF.trimmed().isEmpty() &&
                             !a.Logradouro.trimmed().isEmpty() && !a.CEP.trimmed().isEmpty() &&
                             !a.UF.trimmed().isEmpty() && !a.Cidade.trimmed().isEmpty();
    if (comAvalista) {
        e.sequencia = ARemessa.size() + novas.size() + 1;
        novas << Avalista().Escrever(e);
    }
    ARemessa.append(novas);
}

void TVorqBancoSicredi::GerarRegistroTrailler400(QStringList& ARemessa)
{
    Envio e;
    e.boleto = &Boleto();
    e.sequencia = ARemessa.size() + 1;
    ARemessa.append(Trailer().Escrever(e));
}

void TVorqBancoSicredi::LerRetorno400(const QStringList& ARetorno)
{
    TVorqBoleto& b = Boleto();
    TamanhoNossoNumeroRestaurado restaurar(*this);
    const QString header = ARetorno.value(0);
    if (ComoNumero(LerTexto(header, 1, 77, 3, "número do banco")) != FNumero)
        throw EVorqBoleto(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + FNome);
    const QString codigo = LerTexto(header, 1, 27, 5, "código do cedente").trimmed();
    const QString documento = LerTexto(header, 1, 32, 14, "CNPJ/CPF do cedente").trimmed();
    const QDate dataArquivo = DataAnoPrimeiro(header, 1, 95, "data do arquivo");
    const auto numeroArquivo = ComoNumero(LerTexto(header, 1, 111, 7, "número do arquivo"));

    TVorqCedente& c = b.Cedente();
    if (!b.LeCedenteRetorno && codigo != Digitos(c.CodigoCedente))
        throw EVorqBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));

    // The document first: its check may refuse it, and then nothing has changed.
    TomarDocumentoDoArquivo(c, documento);
    c.Nome.clear();
    c.CodigoCedente = codigo;
    c.setAgencia(QString());
    c.AgenciaDigito.clear();
    c.setConta(QString());
    c.ContaDigito.clear();
    c.setTipoInscricao(pJuridica);
    b.DataArquivo = dataArquivo;
    b.NumeroArquivo = numeroArquivo.value_or(0);

    b.ListadeBoletos().Clear();
    b.Banco().setTamanhoMaximoNossoNum(9);
    for (int i = 1; i + 1 < ARetorno.size(); ++i) {
        const QString& linha = ARetorno[i];
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const int n = i + 1;
        Lido d;
        LerTitulo(linha, n, d);
        const bool completa = d.carteira == QLatin1String("1") || d.carteira == QLatin1String("A");
        const QString nn = Digitos(d.nossoNumero);
        if (nn.size() > 9)
            throw EVorqBoleto(QStringLiteral("Linha %1: Tamanho Máximo do Nosso Número é: 9").arg(n));
        const TVorqTipoOcorrencia tipo = CodOcorrenciaToTipo(d.ocorrencia);

        QStringList codigos, descricoes;
        if (d.ocorrencia == 19) {
            codigos << d.respostaProtesto;
            descricoes << (d.respostaProtesto == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                                   : QStringLiteral("D - Desprezado"));
        } else {
            for (int k = 0; k < (completa ? 5 : 1); ++k) {
                const QString m = d.motivos.mid(k * 2, 2);
                if (k > 0 && (m == QLatin1String("00") || m.trimmed().isEmpty()))
                    continue;
                try {
                    descricoes << CodMotivoRejeicaoToDescricao(tipo, m);
                } catch (const EVorqBoleto& erro) {
                    ErroMotivo(n, k + 1, 319 + k * 2, erro.Mensagem());
                }
                codigos << m;
            }
        }

        TVorqTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(d.carteira);
        t.setNossoNumero(nn);
        t.OcorrenciaOriginal.Tipo = tipo;
        t.DataOcorrencia = d.dataOcorrencia;
        t.SeuNumero = d.seuNumero;
        t.NumeroDocumento = d.seuNumero;
        if (completa) {
            t.setVencimento(d.vencimento);
            t.EspecieDoc = EspecieDeRetorno(d.especie, t.EspecieDoc);
            t.ValorDespesaCobranca = d.despesaCobranca;
            t.ValorOutrasDespesas = d.outrasDespesas;
        }
        t.ValorDocumento = d.valor;
        t.ValorAbatimento = d.abatimento;
        t.ValorDesconto = d.desconto;
        t.ValorRecebido = d.recebido;
        t.ValorMoraJuros = d.mora;
        t.ValorOutrosCreditos = d.outrosCreditos;
        if (d.dataCredito.isValid())
            t.DataCredito = d.dataCredito;
        t.MotivoRejeicaoComando = codigos;
        t.DescricaoMotivoRejeicaoComando = descricoes;
    }
}

} // namespace vorq
