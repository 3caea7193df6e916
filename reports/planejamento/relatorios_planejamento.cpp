#include "reports/planejamento/relatorios_planejamento.h"

namespace relatorios {

namespace rp = zel::report;

namespace {

const double kEsquerdaConta = 7;   // px: the account column's left edge

rp::Fonte fonte(double pontos, bool negrito = false)
{
    rp::Fonte f;
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

} // namespace

TfrmRelatorioPlanejamento::TfrmRelatorioPlanejamento(zel::db::DataSet& dados, rp::Orientacao orientacao,
                                                     const QString& titulo, const std::vector<Coluna>& colunas,
                                                     double recuoPorNivel, bool regraSobTitulo)
    : TfrmRelatorioBase(orientacao), dados_(dados), recuo_(recuoPorNivel)
{
    lbTitulo->texto = titulo;
    Relatorio.info.titulo = titulo;
    const double L = Largura();
    if (regraSobTitulo)
        bndTitulo->linha(0, bndTitulo->altura - 0.3, L, bndTitulo->altura - 0.3, rp::Caneta{0.3});

    // The account column takes what the figure columns leave.
    const double wFig = colunas.size() > 6 ? (L * 0.78) / double(colunas.size()) : 30;
    const double xFig = L - wFig * double(colunas.size());
    const double pontos = colunas.size() > 6 ? 6.5 : 8;
    const rp::Fonte cabecalho = fonte(pontos, true);
    const rp::Fonte normal = fonte(pontos);

    RLBand2 = &Relatorio.cabecalhoColunas(6);
    RLBand2->nome = QStringLiteral("RLBand2");
    RLBand2->retangulo(0, 0, L, 6, rp::Caneta{0.2});
    RLBand2->rotulo(rp::px(kEsquerdaConta), 0.8, xFig - rp::px(kEsquerdaConta) - 1, 4.5, QStringLiteral("Plano de Contas"),
                    cabecalho);
    for (size_t i = 0; i < colunas.size(); ++i) {
        const double x = xFig + wFig * double(i);
        RLBand2->linha(x, 0, x, 6, rp::Caneta{0.2});
        RLBand2->rotulo(x + 0.5, 0.8, wFig - 1.5, 4.5, QString::fromUtf8(colunas[i].titulo), cabecalho,
                        rp::Alinhamento::Direita);
    }

    Relatorio.registros(dados_);
    const double h = rp::px(22);
    RLBand3 = &Relatorio.detalhe(h);
    RLBand3->nome = QStringLiteral("RLBand3");
    lbConta = &RLBand3->campo(rp::px(kEsquerdaConta), 1, xFig - rp::px(kEsquerdaConta) - 1, h - 1.5,
                              QStringLiteral("CONTA"), normal);
    lbConta->nome = QStringLiteral("lbConta");
    enfatizados_ << lbConta->nome;
    RLBand3->linha(0, 0, 0, h, rp::Caneta{0.2});
    RLBand3->linha(L, 0, L, h, rp::Caneta{0.2});
    for (size_t i = 0; i < colunas.size(); ++i) {
        const double x = xFig + wFig * double(i);
        RLBand3->linha(x, 0, x, h, rp::Caneta{0.2});
        rp::Elemento& e = RLBand3->campo(x + 0.5, 1, wFig - 1.5, h - 1.5, QLatin1String(colunas[i].campo), normal,
                                         rp::Alinhamento::Direita);
        e.nome = QLatin1String(colunas[i].campo);
        if (colunas[i].enfatizada)
            enfatizados_ << e.nome;
    }
    RLBand3->linha(0, h, L, h, rp::Caneta{0.1});
    RLBand3->aoImprimir = [this](rp::Banda&, bool&) { RLBand3BeforePrint(); };
}

void TfrmRelatorioPlanejamento::RLBand3BeforePrint()
{
    bool ok = false;
    const int n = Relatorio.valorCampo(QStringLiteral("NIVEL")).toString().trimmed().toInt(&ok);
    if (!ok)
        throw rp::ErroRelatorio(QStringLiteral("Nível inválido: \"%1\"").arg(Relatorio.valorCampo(QStringLiteral("NIVEL")).toString()));
    const double direita = lbConta->x + lbConta->largura;
    lbConta->x = rp::px(kEsquerdaConta + recuo_ * n);
    lbConta->largura = std::max(1.0, direita - lbConta->x);
    for (rp::Elemento& e : RLBand3->elementos())
        if (enfatizados_.contains(e.nome))
            e.fonte.negrito = n == 0;
}

TfrmRelatorioOrcamento::TfrmRelatorioOrcamento(zel::db::DataSet& cds)
    : TfrmRelatorioPlanejamento(cds, rp::Orientacao::Paisagem, QStringLiteral("Programação - Orçamento"),
                                {{"Projetado", "PROJETADO", false},
                                 {"Percentual", "PRO_PERCENTUAL", false},
                                 {"Realizado", "REALIZADO", false},
                                 {"Percentual", "REA_PERCENTUAL", false},
                                 {"Variação", "VARIACAO", true},
                                 {"Percentual", "VAR_PERCENTUAL", true}},
                                20, true)
{
}

TfrmRelatorioDRE::TfrmRelatorioDRE(zel::db::DataSet& cds)
    : TfrmRelatorioPlanejamento(cds, rp::Orientacao::Retrato, QStringLiteral("DRE - Demonstração do Resultado do Exercício"),
                                {{"Realizado", "REALIZADO", true}, {"Percentual", "PERCENTUAL", true}}, 20, true)
{
}

TfrmRelatorioConsolidado::TfrmRelatorioConsolidado(zel::db::DataSet& cds)
    : TfrmRelatorioPlanejamento(cds, rp::Orientacao::Paisagem, QStringLiteral("Programação - Consolidado"),
                                {{"Janeiro", "JAN", false},   {"Fevereiro", "FEV", false}, {"Março", "MAR", false},
                                 {"Abril", "ABR", false},     {"Maio", "MAI", false},      {"Junho", "JUN", false},
                                 {"Julho", "JUL", false},     {"Agosto", "AGO", false},    {"Setembro", "SET", false},
                                 {"Outubro", "OUT", false},   {"Novembro", "NOV", false},  {"Dezembro", "DEZ", false},
                                 {"Total", "TOT", false},     {"Percentual", "PER", false}},
                                3, false)
{
}

} // namespace relatorios
