#include "accounting/processing/form41.h"

#include "accounting/processing/totalling_list.h"
#include "platform/access.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "platform/triggers.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <exception>

namespace talmer {

namespace {
constexpr int kTwipsPerPixel = 15;
int px(int twips) { return twips / kTwipsPerPixel; }

void showFailure(const QString& text = QStringLiteral("OPERATIUNE ESUATA"))
{
    platform::showMessage(text, QStringLiteral("ATENTIE"), platform::MessageIcon::Critical);
}

template <typename F>
void guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
        showFailure();
    }
}
}  // namespace

Form41::Form41(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), folder_(workingFolder)
{
    setWindowTitle(QStringLiteral("CONTURI DE TOTALIZARE"));
    setFixedSize(px(10800), px(8400));

    grid_ = new TotallingGrid(this);

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("Grid1"));
    view_->setModel(grid_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(18);
    view_->setColumnWidth(0, px(1500));
    view_->setColumnWidth(1, px(8500));
    view_->setGeometry(px(120), px(120), px(10560), px(5400));

    auto* label11 = new QLabel(QStringLiteral("CONT"), this);
    label11->setObjectName(QStringLiteral("Label11"));
    label11->setGeometry(px(120), px(5640), px(1800), px(260));
    combo2_ = new QComboBox(this);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->setEditable(true);
    combo2_->setInsertPolicy(QComboBox::NoInsert);
    combo2_->setToolTip(QStringLiteral("Noile denumiri se pot vizualiza numai  dupa salvare."));
    combo2_->setGeometry(px(120), px(5920), px(1800), px(330));
    platform::setLabelFor(label11, combo2_);

    auto* label12 = new QLabel(QStringLiteral("DENUMIRE"), this);
    label12->setObjectName(QStringLiteral("Label12"));
    label12->setGeometry(px(2040), px(5640), px(8640), px(260));
    text8_ = new QLineEdit(this);
    text8_->setObjectName(QStringLiteral("Text8"));
    text8_->setGeometry(px(2040), px(5920), px(8640), px(330));
    platform::setLabelFor(label12, text8_);

    auto makeButton = [this](const char* name, const QString& caption, int x, int y, int w) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(x), px(y), px(w), px(450));
        return b;
    };
    QPushButton* add = makeButton("Command10", QStringLiteral("ADAUG"), 120, 6420, 1500);
    QPushButton* modify = makeButton("Command9", QStringLiteral("MODIFIC"), 1740, 6420, 1500);
    QPushButton* remove = makeButton("Command8", QStringLiteral("STERG"), 3360, 6420, 1500);
    QPushButton* insert = makeButton("Command7", QStringLiteral("INSERT"), 4980, 6420, 1500);
    QPushButton* import =
        makeButton("Command1", QStringLiteral("IMPORT TOATE  CONTURILE SINTETICE  "), 6600, 6420,
                   4080);
    import->setToolTip(QStringLiteral("Rescrie toate conturile inclusiv clasele si grupele"));
    QPushButton* save = makeButton("Command5", QStringLiteral("IESIRE CU SALVARE"), 120, 7200, 4000);
    QPushButton* leave =
        makeButton("Command6", QStringLiteral("IESIRE FARA SALVARE"), 6680, 7200, 4000);

    auto typed = [this] { return std::make_pair(combo2_->currentText(), text8_->text()); };
    connect(add, &QPushButton::clicked, this, [this, typed] {
        guarded([&] {
            const auto [a, n] = typed();
            grid_->append(a, n);
            selectCurrentRow();
        });
    });
    connect(modify, &QPushButton::clicked, this, [this, typed] {
        guarded([&] {
            const auto [a, n] = typed();
            grid_->modify(a, n);
        });
    });
    connect(insert, &QPushButton::clicked, this, [this, typed] {
        guarded([&] {
            const auto [a, n] = typed();
            grid_->insert(a, n);
        });
    });
    connect(remove, &QPushButton::clicked, this, [this] { guarded([&] { grid_->remove(); }); });
    connect(import, &QPushButton::clicked, this, [this] { guarded([&] { importList(); }); });
    connect(save, &QPushButton::clicked, this, [this] { guarded([&] { saveAndClose(); }); });
    connect(leave, &QPushButton::clicked, this, [this] { close(); });

    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    grid_->setCurrentRow(current.row() + 1);
            });
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            grid_->setCurrentRow(index.row() + 1);
        const int row = grid_->currentRow();
        combo2_->setEditText(grid_->account(row));
        text8_->setText(grid_->name(row));
    });
    connect(combo2_, &QComboBox::activated, this,
            [this](int index) { chooseAccount(combo2_->itemText(index)); });

    // An apostrophe typed as an account becomes a double quote.
    QLineEdit* comboEdit = combo2_->lineEdit();
    connect(comboEdit, &QLineEdit::textEdited, this, [comboEdit](const QString& text) {
        if (!text.contains(QLatin1Char('\'')))
            return;
        const int cursor = comboEdit->cursorPosition();
        QString replaced = text;
        replaced.replace(QLatin1Char('\''), QLatin1Char('"'));
        comboEdit->setText(replaced);
        comboEdit->setCursorPosition(cursor);
    });
    connect(comboEdit, &QLineEdit::returnPressed, this, [this] { text8_->setFocus(); });
    connect(text8_, &QLineEdit::returnPressed, this, [add] { add->setFocus(); });

    try {
        db_ = platform::Database::open(folder_ + QStringLiteral("/TALMER.MDB"));
        grid_->load(*db_);
        fillChoices();
        combo2_->setEditText(QStringLiteral("Rog selectie!!"));
    } catch (const std::exception&) {
        // A database without the table (or none at all) leaves the grid empty; a save
        // then reports its failure.
    }

    platform::onActivated(this, [this] { combo2_->setFocus(); });
    platform::applyAccessibility(this);
}

Form41::~Form41() = default;

void Form41::fillChoices()
{
    const QString text = combo2_->currentText();
    combo2_->clear();
    combo2_->addItems(grid_->accountChoices());
    combo2_->setEditText(text);
}

void Form41::selectCurrentRow()
{
    const int row = grid_->currentRow();
    if (row < 1 || row > grid_->gridRows())
        return;
    const QModelIndex index = grid_->index(row - 1, 0);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(index);
}

void Form41::chooseAccount(const QString& text)
{
    const int row = grid_->findAccount(text);
    if (row == 0)
        return;
    grid_->setCurrentRow(row);
    // The row becomes the view's current index before the view takes the focus, so that
    // the focus does not move the current row to the first one.
    selectCurrentRow();
    view_->setFocus();
    grid_->mark(row);
}

void Form41::importList()
{
    if (!grid_->importSyntheticList(folder_)) {
        showFailure(QStringLiteral("Fisierul cont_tot.mco nu poate fi citit."));
        return;
    }
    fillChoices();
}

void Form41::saveAndClose()
{
    if (!db_) {
        showFailure();
        return;
    }
    const TotallingGrid::SavePlan plan = grid_->planSave();
    StoreTotallingRows(*db_, plan.rows);
    for (const QString& text : plan.duplicates)
        platform::showMessage(text, QStringLiteral("VERIFICARE"),
                              platform::MessageIcon::Information);
    platform::showMessage(QStringLiteral("INREGISTRARE EXECUTATA"), QStringLiteral("VERIFICARE"),
                          platform::MessageIcon::Information);
    close();
}

}  // namespace talmer
